#!/usr/bin/python3
"""Reads the compiled help files back and checks them against the catalogue.

    check_chm.py <panset_helpgen> <folder of the .CHM files> <STEM>...

For every program: the topics the help promises are in the file, the table of
contents and the index point at files that exist, every link and anchor of
every topic resolves, and every item page shows exactly the catalogue's item
(name, page, tooltip, option lists per emulation or panel type, factory
default and the values taken when EMULATE changes), as the generator's own
dump of the catalogue gives them.
"""
import html
import html.parser
import json
import subprocess
import sys

from chm import chm, chmlib

TOPICS = ["index.htm", "printer.htm", "pages.htm", "commands.htm", "files.htm",
          "offline.htm", "lan.htm", "messages.htm", "page-menu1.htm", "page-menu2.htm",
          "page-hardware.htm", "page-adjust.htm", "page-config.htm"]
EMULATIONS = ["DPL24C+", "XL24E", "ESC/P2"]

failures = []


def fail(program, what):
    failures.append(f"{program}: {what}")


class Chm:
    def __init__(self, path):
        self.file = chm.CHMFile()
        if not self.file.LoadCHM(path.encode()):
            raise SystemExit(f"cannot open {path}")
        self.names = []

        def collect(_handle, unit, _context):
            self.names.append(unit.path.decode())
            return chmlib.CHM_ENUMERATOR_CONTINUE

        chmlib.chm_enumerate(self.file.file, chmlib.CHM_ENUMERATE_ALL, collect, None)

    def text(self, name):
        found, unit = self.file.ResolveObject(("/" + name).encode())
        if found != chmlib.CHM_RESOLVE_SUCCESS:
            return None
        size, data = self.file.RetrieveObject(unit)
        return data.decode("cp1252")

    def topics(self):
        return sorted(n[1:] for n in self.names if n.endswith(".htm"))


class Sitemap(html.parser.HTMLParser):
    """Name and Local parameters of a .hhc or .hhk file, entry by entry."""

    def __init__(self):
        super().__init__()
        self.entries = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "object" and a.get("type") == "text/sitemap":
            self.entries.append({"names": [], "locals": []})
        elif tag == "param" and self.entries:
            key = {"name": "names", "local": "locals"}.get(a.get("name", "").lower())
            if key:
                self.entries[-1][key].append(a.get("value"))


class Topic(html.parser.HTMLParser):
    """Links and anchors of a topic, and what an item page shows."""

    def __init__(self):
        super().__init__()
        self.links, self.anchors = [], set()
        self.h1 = ""
        self.page_link = None
        self.meaning = None
        self.tables = []  # {"variants": [...], "options": [...], "default": index}
        self.resets = {}  # emulation -> option
        self._into = None
        self._text = ""
        self._row_default = False
        self._reset_emulation = None
        self._first_para = True

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
        if tag == "a" and "name" in a:
            self.anchors.add(a["name"])
        if "id" in a:
            self.anchors.add(a["id"])
        if tag == "h1":
            self._start("h1")
        elif tag == "p" and a.get("class") == "meaning":
            self._start("meaning")
        elif tag == "br" and self._into:
            self._text += "\n"
        elif tag == "table" and a.get("class") == "values":
            self.tables.append({"variants": a["data-variants"].split(","), "options": [],
                                "default": -1})
        elif tag == "tr" and self.tables:
            self._row_default = a.get("class") == "default"
        elif tag == "td" and a.get("class") == "option" and self.tables:
            self._start("option")
        elif tag == "li" and "data-emulation" in a:
            self._reset_emulation = a["data-emulation"]
        elif tag == "span" and a.get("class") == "option" and self._reset_emulation:
            self._start("reset")
        elif tag == "a" and self.page_link is None and a.get("href", "").startswith("page-"):
            self._start("page")

    def _start(self, what):
        self._into, self._text = what, ""

    def handle_data(self, data):
        if self._into:
            self._text += data

    def handle_endtag(self, tag):
        if not self._into:
            if tag == "table" and self.tables:
                self._row_default = False
            return
        text = html.unescape(self._text)
        if self._into == "h1" and tag == "h1":
            self.h1 = text
        elif self._into == "meaning" and tag == "p":
            self.meaning = text
        elif self._into == "option" and tag == "td":
            table = self.tables[-1]
            if self._row_default:
                table["default"] = len(table["options"])
            table["options"].append(text)
        elif self._into == "reset" and tag == "span":
            self.resets[self._reset_emulation] = text
            self._reset_emulation = None
        elif self._into == "page" and tag == "a":
            self.page_link = text
        else:
            return
        self._into = None


def parse(text):
    topic = Topic()
    topic.feed(text)
    return topic


def shown(option):
    return option.rstrip(" ")


def expected_tables(item, has_panel_type):
    """(variant, options, default row) the item page must show."""
    lists = [[shown(o) for o in l] for l in item["lists"]]
    if item["selector"] == "fixed":
        return [("", lists[0], item["default"])]
    if item["selector"] == "emulation":
        return [(name, lists[e], item["default"] if e == 0 else None)
                for e, name in enumerate(EMULATIONS)]
    panels = [("LED", lists[0], item["default"])]
    if has_panel_type:
        panels.append(("LCD", lists[1], item["default"]))
    return panels


def check_item(program, item, topic, has_panel_type):
    where = f"item {item['index']} {item['name']}"
    if topic.h1 != item["name"]:
        fail(program, f"{where}: heading {topic.h1!r}")
    if topic.page_link != item["page"]:
        fail(program, f"{where}: page {topic.page_link!r}, catalogue {item['page']}")
    if topic.meaning != item["tooltip"]:
        fail(program, f"{where}: meaning {topic.meaning!r}, tooltip {item['tooltip']!r}")
    expected = expected_tables(item, has_panel_type)
    shown_variants = [v for t in topic.tables for v in t["variants"]]
    if sorted(shown_variants) != sorted(v for v, _, _ in expected):
        fail(program, f"{where}: variants {shown_variants}")
    for variant, options, default in expected:
        tables = [t for t in topic.tables if variant in t["variants"]]
        if len(tables) != 1:
            continue
        if tables[0]["options"] != options:
            fail(program, f"{where} ({variant or 'all'}): values {tables[0]['options']}, "
                          f"catalogue {options}")
        if default is not None and tables[0]["default"] != default:
            fail(program, f"{where} ({variant or 'all'}): default row {tables[0]['default']}, "
                          f"catalogue {default}")
    menu_item = item["emulateIndex"] >= 0 and item["emulateIndex"] != item["index"]
    if menu_item:
        for e, name in enumerate(EMULATIONS):
            options = item["lists"][e if item["selector"] == "emulation" else 0]
            want = shown(options[item["reset"][e]])
            if topic.resets.get(name) != want:
                fail(program, f"{where}: value after EMULATE {name} is "
                              f"{topic.resets.get(name)!r}, catalogue {want!r}")
    elif topic.resets:
        fail(program, f"{where}: shows reset values but is no menu item")


def check_program(helpgen, folder, program):
    dump = json.loads(subprocess.run([helpgen, "dump", program], check=True,
                                     capture_output=True, text=True).stdout)
    book = Chm(f"{folder}/{program}.CHM")
    names = set(book.topics())
    for topic in TOPICS:
        if topic not in names:
            fail(program, f"topic {topic} missing")
    if book.file.home != b"/index.htm":
        fail(program, f"default topic {book.file.home!r}")

    toc = Sitemap()
    toc.feed(book.text("toc.hhc") or "")
    toc_locals = [l for e in toc.entries for l in e["locals"]]
    index = Sitemap()
    index.feed(book.text("index.hhk") or "")
    index_locals = [l for e in index.entries for l in e["locals"]]
    keywords = {e["names"][0] for e in index.entries if e["names"]}
    if not toc.entries or not index.entries:
        fail(program, "table of contents or index empty")
    for local in toc_locals + index_locals:
        if local not in names:
            fail(program, f"contents or index points at missing {local}")
    for topic in names:
        if topic not in toc_locals:
            fail(program, f"{topic} is not in the table of contents")

    parsed = {name: parse(book.text(name)) for name in names}
    for name, topic in parsed.items():
        for link in topic.links:
            target, _, anchor = link.partition("#")
            target = target or name
            if target not in parsed:
                fail(program, f"{name}: link to missing {target}")
            elif anchor and anchor not in parsed[target].anchors:
                fail(program, f"{name}: link to missing anchor {link}")

    items = dump["items"]
    item_pages = {n for n in names if n.startswith("item-")}
    if len(item_pages) != len(items):
        fail(program, f"{len(item_pages)} item pages for {len(items)} catalogue items")
    for item in items:
        page = "item-%03d.htm" % item["index"]
        if page not in parsed:
            fail(program, f"no page for item {item['index']} {item['name']}")
            continue
        check_item(program, item, parsed[page], dump["hasPanelType"])
        if item["name"] not in keywords:
            fail(program, f"item {item['name']} is not in the index")


def main():
    helpgen, folder, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
    for program in programs:
        check_program(helpgen, folder, program)
    for failure in failures:
        print(failure)
    print(f"{len(programs)} help files checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
