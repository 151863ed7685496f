/*
 * Defines every panel option list as a namespace-scope constant that is initialized before main in
 * the order written here, so a list built from another one (fonts18 from fonts19, languageSets59
 * from sets62) must stay below its source. Small helpers in the anonymous namespace turn layout
 * rules into texts: alignment in a field, signed steps, tenths with one decimal and numbered runs.
 * Each result passes through padOption. Generated lists use immediately invoked lambdas so that
 * they can still be const.
 */
#include "profiles/common/option_lists.h"

#include <initializer_list>
#include <string>

namespace panset::lists {
namespace {

OptionList texts(std::initializer_list<const char*> entries) {
    OptionList list;
    // Reserves once from the initializer count; the entries keep the order given, so index n holds
    // the n-th text written.
    list.reserve(entries.size());
    for (const char* entry : entries) list.push_back(padOption(entry));
    return list;
}

// `text` left-aligned in a field of `width` characters.
std::string leftIn(const std::string& text, std::size_t width) {
    std::string field = text;
    // Never truncates: a text that is already width characters or longer is returned unchanged.
    if (field.size() < width) field.resize(width, ' ');
    return field;
}

// `text` right-aligned in a field of `width` characters.
std::string rightIn(const std::string& text, std::size_t width) {
    // The size check keeps width - text.size() from wrapping around when the text is wider than
    // the field; in that case no blanks are added.
    std::string field(text.size() < width ? width - text.size() : 0, ' ');
    field += text;
    return field;
}

// The panel's signed adjustments: "-", the magnitude right-aligned in two,
// then the unit ("- 9/180"); zero and above left-aligned in three ("9  /180").
std::string signedStep(int value, const char* unit) {
    // -30 gives "-30/180", -9 gives "- 9/180", 9 gives "9  /180" and 30 gives "30 /180", so the
    // number part is three characters for any magnitude up to 99.
    if (value < 0) {
        std::string text = "-";
        return text.append(rightIn(std::to_string(-value), 2)).append(unit);
    }
    return leftIn(std::to_string(value), 3) + unit;
}

// Tenths written with one decimal: 45 gives "4.5", 110 gives "11.0".
std::string tenths(int value) {
    // Integer division and remainder split the value, so 5 gives "0.5".
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// A paper length: the number in five characters, then "IN" ("4.5  IN", "10.0 IN").
OptionText inches(int tenthsOfInch) { return padOption(leftIn(tenths(tenthsOfInch), 5) + "IN"); }

OptionList lengthsThenLine(std::initializer_list<int> tenthsOfInch) {
    OptionList list;
    for (int value : tenthsOfInch) list.push_back(inches(value));
    // LINE always closes the list after every length, so its index equals the number of lengths
    // given.
    list.push_back(padOption("LINE"));
    return list;
}

// Numbers left-aligned in `width`, followed by `unit`, for first..last in `step`s.
OptionList numbered(int first, int last, int step, std::size_t width, const char* unit) {
    OptionList list;
    // The run stops at the last value not above last; numbered(0, 90, 10, 3, "LINE") yields ten
    // texts from "0  LINE" to "90 LINE".
    for (int value = first; value <= last; value += step) {
        list.push_back(padOption(leftIn(std::to_string(value), width) + unit));
    }
    return list;
}

// Overload for irregular runs. A width of 0 adds no blanks, so the unit follows the digits
// directly, as in "1MIN".
OptionList numbered(std::initializer_list<int> values, std::size_t width, const char* unit) {
    OptionList list;
    for (int value : values) list.push_back(padOption(leftIn(std::to_string(value), width) + unit));
    return list;
}

// The older firmware's lists.
OptionList originsFrom(std::initializer_list<const char*> head) {
    OptionList list = texts(head);
    // The 64 generated entries after the three head texts make 67.
    for (int sixths = 3; sixths <= 66; ++sixths) {
        list.push_back(padOption(leftIn(std::to_string(sixths), 2) + "/6 IN"));
    }
    return list;
}

// "-21/360" ... "-7 /360", "0  /360", "7  /360" ... "21 /360", "GRAPHIC".
OptionList spacingSteps(int limit) {
    OptionList list;
    for (int step = -limit; step <= limit; step += 7) {
        std::string number = step < 0 ? "-" : "";
        // Negatives take two places after the sign and the others take three, so -7 gives "-7 "
        // and 7 gives "7  ".
        number += step < 0 ? leftIn(std::to_string(-step), 2) : leftIn(std::to_string(step), 3);
        list.push_back(padOption(number + "/360"));
    }
    list.push_back(padOption("GRAPHIC"));
    return list;
}

// The printer's older firmware has no Windows code pages.
OptionList withoutWindowsPages(const OptionList& sets) {
    OptionList list;
    for (const OptionText& text : sets) {
        // Tests only the start of each text, dropping entries that begin with "WCP125" and keeping
        // the order of the rest.
        if (text.rfind("WCP125", 0) != 0) list.push_back(text);
    }
    return list;
}

}  // namespace

// ---------------------------------------------------------------- MENU1/MENU2

const OptionList emulations = texts({"DPL24C+", "XL24E", "ESC/P2"});

// Nineteen fonts. DOWNLD1 must stay last, because fonts18 is copied from this list minus its final
// entry.
const OptionList fonts19 =
    texts({"COUR 10", "PRSTG12", "COMPRSD", "BOLDFCE", "PICA 10", "CORRESP", "OCR-B", "OCR-A",
           "COUR-N", "COUR-B", "COUR-I", "N.SAN-N", "N.SAN-B", "N.SAN-I", "TIMLS-N", "TIMLS-B",
           "TIMLS-I", "DOWNLD0", "DOWNLD1"});

// The download font 1 exists only under DPL24C+.
const OptionList fonts18(fonts19.begin(), fonts19.end() - 1);

const OptionList qualities = texts({"LETTER", "REPORT", "DRAFT", "HI-DRFT", "SH-DRFT"});

const OptionList pitches = [] {
    OptionList built;
    for (const char* cpi : {"2.5", "3", "5", "6", "10", "12", "15", "17", "18", "20"}) {
        // Aligning to three places lines up "CPI": "2.5CPI", "3  CPI", "10 CPI". PROP SP follows
        // the ten pitches at index 10.
        built.push_back(padOption(leftIn(cpi, 3) + "CPI"));
    }
    built.push_back(padOption("PROP SP"));
    return built;
}();

// Width 1 is enough for the single digits 1 to 8, giving "1 LPI" to "8 LPI".
const OptionList lineSpacings = numbered(1, 8, 1, 1, " LPI");

const OptionList charSizes3 = texts({"NORMAL", "2 TIMES", "4 TIMES"});

const OptionList charSizes2 = texts({"NORMAL", "2 TIMES"});

const OptionList attributes5 = texts({"NONE", "ITALICS", "CONDNSD", "SHADOW", "BOLD"});

const OptionList attributes4 = texts({"NONE", "ITALICS", "SHADOW", "BOLD"});

// Fourteen lengths put LINE at index 14; 110 becomes "11.0 IN" and 30 becomes "3.0  IN".
const OptionList lengths15 =
    lengthsThenLine({30, 35, 40, 50, 55, 60, 70, 80, 85, 110, 116, 120, 140, 180});

const OptionList lengths38 = [] {
    OptionList built;
    // 40 to 220 tenths in steps of 5 gives 37 lengths, so LINE lands at index 37.
    for (int value = 40; value <= 220; value += 5) built.push_back(inches(value));
    built.push_back(padOption("LINE"));
    return built;
}();

const OptionList pageLinesTens = numbered(0, 90, 10, 3, "LINE");

const OptionList pageLinesUnits = numbered(0, 9, 1, 3, "LINE");

// 41 columns, 1 through 41, each aligned to three places.
const OptionList leftEndColumns = numbered(1, 41, 1, 3, "COLM");

const OptionList topMargins = numbered(1, 10, 1, 3, "LINE");

const OptionList sets62 =
    texts({"USA",     "UK",      "GERMAN",  "FRENCH",  "ITALIAN", "SPANISH", "SWEDISH", "DANISH1",
           "PAGE437", "PAGE850", "PAGE860", "PAGE863", "PAGE865", "ECMA94",  "DANISH2", "FINNISH",
           "NORWEGN", "ISO8859", "PG852",   "PG852-T", "PG855",   "PG866",   "HUNGARY", "HUNG-T",
           "SLOV",    "SLOV-T",  "POLISH",  "POLSH-T", "MAZOWIA", "MAZOW-T", "LATIN2",  "LATN2-T",
           "KAMENIC", "KAMEN-T", "TURKY",   "TURKY-T", "CYRILIC", "IBM437",  "IBM851",  "ELOT928",
           "PG-DHN",  "LATIN-P", "ISO-LTN", "LITHUA1", "LITHUA2", "MIK",     "MACEDON", "PG-MAC",
           "ELOT927", "ABG",     "ABY",     "DEC GR",  "GREEK11", "PG862",   "HBR-DEC", "HBR-OLD",
           "ISO-TUK", "RUSCII",  "LATIN-9", "WCP1250", "WCP1251", "WCP1252"});

const OptionList sets66 =
    texts({"USA",     "UK",      "GERMAN",  "SWEDISH", "DANISH1", "ITALIAN", "SPANSH1", "SPANSH2",
           "JAPAN",   "NORWEGN", "LATIN A", "FRENCH",  "PAGE437", "PAGE850", "PAGE860", "PAGE863",
           "PAGE865", "ECMA94",  "DANISH2", "ISO8859", "PG852",   "PG852-T", "PG855",   "PG866",
           "HUNGARY", "HUNG-T",  "SLOV",    "SLOV-T",  "POLISH",  "POLSH-T", "MAZOWIA", "MAZOW-T",
           "LATIN2",  "LATN2-T", "KAMENIC", "KAMEN-T", "TURKY",   "TURKY-T", "CYRILIC", "IBM437",
           "IBM851",  "ELOT928", "PG-DHN",  "LATIN-P", "ISO-LTN", "LITHUA1", "LITHUA2", "MIK",
           "MACEDON", "PG-MAC",  "ELOT927", "ABG",     "ABY",     "DEC GR",  "GREEK11", "PG862",
           "HBR-DEC", "HBR-OLD", "ISO-TUK", "KOREA",   "LEGAL",   "RUSCII",  "LATIN-9", "WCP1250",
           "WCP1251", "WCP1252"});

const OptionList charSetsNumbered = texts({"SET1", "SET2"});

const OptionList charSetsItalic = texts({"ITALIC", "GRAPHIC"});

const OptionList onOff = texts({"ON", "OFF"});

const OptionList perforationSkips = texts({"SKIP", "NO-SKIP"});

const OptionList widths = texts({"8.0 IN", "11.0 IN", "11.4 IN", "13.6 IN"});

const OptionList zeroFonts = texts({"NO-SLSH", "SLASH"});

const OptionList enableDisable = texts({"ENABLE", "DISABLE"});

const OptionList crCodes = texts({"CR ONLY", "CR & LF"});

const OptionList lfCodes = texts({"LF ONLY", "LF & CR"});

const OptionList rightEnds = texts({"WRAP", "OVR-PRT"});

const OptionList cpi15Types = texts({"COMPRS1", "COMPRS2", "NOCMPRS"});

// ------------------------------------------------------------------- HARDWARE

const OptionList paperOuts = texts({"CNTONLY", "DETECT", "IGNORE"});

const OptionList printDirections = texts({"BI-DIR", "UNI-DIR"});

const OptionList buzzers = texts({"ON", "ON-1", "ON-2", "OFF"});

const OptionList wordLengths = texts({"8 BIT", "7 BIT"});

// The leading blanks in " 2KBYTE" and " 8KBYTE" belong to the texts and are kept as written.
const OptionList buffers =
    texts({"NONE", "256BYTE", " 2KBYTE", " 8KBYTE", "24KBYTE", "32KBYTE", "96KBYTE", "128KBYT"});

const OptionList sensorLevels = [] {
    OptionList built;
    // Counts down, so 120% comes first and 60% last, making seven entries.
    for (int percent = 120; percent >= 60; percent -= 10) {
        built.push_back(padOption(std::to_string(percent) + "%"));
    }
    return built;
}();

// Width 0, so each unit follows its digits with no gap: "1MIN" to "30MIN".
const OptionList standbyTimes = numbered({1, 3, 5, 10, 20, 30}, 0, "MIN");

const OptionList interfaces = [] {
    OptionList built = texts({"PARALEL", "SERIAL", "USB"});
    // Automatic switching after 2 to 20 seconds: "AUTO-2S" ... "AUTO20S".
    for (int seconds : {2, 4, 6, 10, 15, 20}) {
        const std::string count = std::to_string(seconds);
        // Seconds below 10 get "AUTO-" and two-digit seconds get "AUTO", so both fill seven
        // characters: "AUTO-2S" and "AUTO15S". With the three ports this makes nine entries.
        built.push_back(padOption((seconds < 10 ? "AUTO-" : "AUTO") + count + "S"));
    }
    return built;
}();

const OptionList serialFormats = texts({"8NONE 1", "8NONE 2", "8EVEN 1", "8 ODD 1", "7EVEN 1",
                                        "7 ODD 1", "7MARK1", "7SPACE1", "7EVEN 2", "7 ODD 2"});

// Width 0 and an empty unit leave the bare rate; "19200" is five characters before padding.
const OptionList baudRates = numbered({150, 300, 600, 1200, 2400, 4800, 9600, 19200}, 0, "");

const OptionList protocols = texts({"XON/XOF", "DTR", "REV-CHL"});

const OptionList detectIgnore = texts({"DETECT", "IGNORE"});

const OptionList duplexModes = texts({"FULL", "HALF"});

// --------------------------------------------------------------------- ADJUST

const OptionList origins69 = [] {
    // -1 to 1 sixths, then the 1.8/6 inch stop, then 2 to 66 sixths.
    OptionList built = numbered(-1, 1, 1, 2, "/6 IN");
    // Width 2 gives "-1/6 IN", "0 /6 IN" and "1 /6 IN"; the 1.8 stop goes at index 3 and 2 to 66
    // follow, so 3 + 1 + 65 = 69 entries.
    built.push_back(padOption("1.8/6IN"));
    for (const OptionText& text : numbered(2, 66, 1, 2, "/6 IN")) built.push_back(text);
    return built;
}();

const OptionList fine30 = numbered(0, 29, 1, 2, "/180");

const OptionList bottoms61 = [] {
    OptionList built;
    // -30 to 30 inclusive is 61 entries, and index 30 holds zero as "0  /180".
    for (int value = -30; value <= 30; ++value)
        built.push_back(padOption(signedStep(value, "/180")));
    return built;
}();

const OptionList lefts21 = [] {
    // -10 to 10 gives 21 entries, from "-10/90" through "- 5/90" to "10 /90"; index 10 is zero.
    OptionList built;
    for (int value = -10; value <= 10; ++value)
        built.push_back(padOption(signedStep(value, "/90")));
    return built;
}();

const OptionList lineAdjustments8 = [] {
    OptionList built;
    // Seven irregular steps, where -4 becomes "- 4/360"; GRAPHIC closes the list at index 7.
    for (int value : {-14, -9, -4, 0, 4, 9, 14})
        built.push_back(padOption(signedStep(value, "/360")));
    built.push_back(padOption("GRAPHIC"));
    return built;
}();

const OptionList leftOrigins17 = [] {
    // 0 and 1 ninths, the 1.8/9 inch stop, then 2 to 15 ninths.
    OptionList built = numbered(0, 1, 1, 3, "/9");
    // Inserted at index 2, between "0  /9" ... "1  /9" and "2  /9", giving 2 + 1 + 14 = 17
    // entries.
    built.push_back(padOption("1.8/9"));
    for (const OptionText& text : numbered(2, 15, 1, 3, "/9")) built.push_back(text);
    return built;
}();

// Values 0 to 9 give ten fine steps.
const OptionList leftFine10 = numbered(0, 9, 1, 3, "/90");

// The printable-area stops of continuous forms, in 1/180 inch.
const OptionList continuousCuts21 = numbered({71,  74,  78,  81,  85,  88,  92,  95,  99,  102, 106,
                                              109, 113, 116, 120, 124, 128, 131, 135, 138, 142},
                                             3, "/180");

// The printable-area stops of single sheets, in 1/180 inch.
const OptionList sheetCuts19 = numbered(
    {7, 10, 14, 17, 20, 24, 28, 31, 35, 38, 43, 46, 50, 53, 57, 60, 64, 67, 71}, 3, "/180");

// 7 to 35 in steps of 7 gives five slants, from "7 /360" to "35/360".
const OptionList slants5 = numbered(7, 35, 7, 2, "/360");

const OptionList amountsLed = texts({"AUTO", "MANUAL"});

const OptionList amountsLcd = [] {
    OptionList built = texts({"AUTO"});
    // Each character of the string becomes a suffix, so AUTO and 13 gaps make 14 entries. The
    // temporary string lives through the whole loop because it is the range expression.
    for (char gap : std::string("123456789ABCD"))
        built.push_back(padOption(std::string("GAP-") + gap));
    return built;
}();

// --------------------------------------------------------------------- CONFIG

const OptionList autoManual = texts({"AUTO", "MANUAL"});

const OptionList tearPositions = texts({"VISIBLE", "ALWAYS"});

// Width 0 leaves the single-digit counts directly before " SEC", as in "0 SEC".
const OptionList tearDelays = numbered({0, 1, 2, 4, 6}, 0, " SEC");

const OptionList autoButton = texts({"AUTO", "BUTTON"});

const OptionList loadTimes = [] {
    OptionList built;
    // Values 5 to 30 in tenths give "0.5 SEC" to "3.0 SEC", six entries.
    for (int value = 5; value <= 30; value += 5) built.push_back(padOption(tenths(value) + " SEC"));
    return built;
}();

const OptionList decodeTimings = texts({"DIRECT", "QUEUED"});

const OptionList edgeDetections = texts({"ENABLE1", "ENABLE2", "DISABLE"});

const OptionList offlineOnline = texts({"OFFLINE", "ONLINE"});

const OptionList lockLevels = texts({"NONE", "SETUP", "ALL"});

const OptionList paperEndTimings = texts({"TRACTOR", "EDGE"});

const OptionList precisionSpeed = texts({"PRCISIN", "SPEED"});

const OptionList driverSetup = texts({"DRIVER", "SETUP"});

const OptionList frontRear = texts({"FRONT", "REAR"});

const OptionList headPositions = texts({"POSN1", "POSN2"});

const OptionList skewDetections = texts({"PRCISIN", "SPEED", "DISABLE"});

const OptionList ffCodes = texts({"EJECT", "FORM-FD"});

const OptionList continuousLoads = texts({"PRCIS-1", "PRCIS-2", "SPEED"});

const OptionList csfLoads = texts({"NORMAL", "SWBACK"});

const OptionList normalAlways = texts({"NORMAL", "ALWAYS"});

const OptionList printModes = texts({"NORMAL", "HISPEED", "QUIET"});

const OptionList modes3 = texts({"MODE1", "MODE2", "MODE3"});

const OptionList modes2 = texts({"MODE1", "MODE2"});

const OptionList powerOnPositions = texts({"NORMAL", "TEAROFF"});

// ------------------------------------------------ PANSET, PANSETB1 and PANSETA1

const OptionList origins67 = originsFrom({"1 /6 IN", "2 /6 IN", "1.8/6IN"});

// Same tail as origins67; only the head order differs, so indexes from 3 onward agree between the
// two lists.
const OptionList sortedOrigins67 = originsFrom({"1 /6 IN", "1.8/6IN", "2 /6 IN"});

const OptionList tenths18 = [] {
    OptionList built;
    for (int tenths = 0; tenths <= 17; ++tenths) {
        // Values 0 to 17 make 18 entries, and one-digit values are padded to two places, as in "0
        // /10IN".
        built.push_back(padOption(leftIn(std::to_string(tenths), 2) + "/10IN"));
    }
    return built;
}();

const OptionList leftFine9 = [] {
    OptionList built;
    for (int step = 0; step <= 8; ++step) {
        // The digit is written bare, so the text before padding is as short as "0/90".
        built.push_back(padOption(std::to_string(step) + "/90"));
    }
    return built;
}();

// Placed after sets62, so the source list is already built. The three Windows pages are its last
// entries, so every kept text keeps its index, and 62 - 3 = 59 remain.
const OptionList languageSets59 = withoutWindowsPages(sets62);

// The Windows pages also end sets66, so the other 63 texts keep their indexes.
const OptionList languageSets63 = withoutWindowsPages(sets66);

// -21 to 21 in sevenths is seven values, and GRAPHIC makes eight entries.
const OptionList spacing21 = spacingSteps(21);

// -28 to 28 in sevenths is nine values, and GRAPHIC makes ten entries.
const OptionList spacing28 = spacingSteps(28);

const OptionList qualityFourLevels = texts({"LETTER", "REPORT", "DRAFT", "HI-DRFT"});

const OptionList offOn = texts({"OFF", "ON"});

const OptionList ignoreDetect = texts({"IGNORE", "DETECT"});

const OptionList manualAuto = texts({"MANUAL", "AUTO"});

const OptionList disableEnable = texts({"DISABLE", "ENABLE"});

const OptionList buzzerOnOff = texts({"ON", "OFF"});

const OptionList sheetFeederType = texts({"ASF", "PAPRPRO"});

const OptionList cutValues = texts({"71/180", "99/180"});

const OptionList alwaysNormal = texts({"ALWAYS", "NORMAL"});

const OptionList normalQuiet = texts({"NORMAL", "QUIET"});

const OptionList compress15 = texts({"COMPRES", "NOCMPRS"});

}  // namespace panset::lists
