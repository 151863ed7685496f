// nplink's broadcast search, run by nplink_search_netns.sh inside a network
// namespace of the test's own: 198.18.0.1/24 and 198.18.1.1/24 on two veth
// pairs. Beyond them: 198.18.0.2 with MAC fe:ff:ff:ff:00:02, answering
// ping, also to broadcasts; 198.18.1.2 with a MAC of another maker,
// answering ping; 198.18.0.3, a neighbour entry of an accepted MAC that
// nobody owns. The program refuses to search anywhere else.
#include <winsock2.h>
#include <iphlpapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/nplink_client.h"

namespace {

// Only loopback and the test's own 198.18.0.0/15 addresses may be here:
// the search broadcasts to every local subnet.
bool insideTestNamespace() {
    ULONG size = 0;
    GetIpAddrTable(nullptr, &size, FALSE);
    std::vector<unsigned char> storage(size);
    auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(storage.data());
    if (size == 0 || GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return false;
    bool ours = false;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        in_addr address{};
        address.s_addr = table->table[i].dwAddr;
        const std::string text = inet_ntoa(address);
        std::printf("local address row %lu: %s\n", i, text.c_str());
        if (text == "198.18.0.1") ours = true;
        if (text.rfind("127.", 0) != 0 && text.rfind("198.18.", 0) != 0 &&
            text.rfind("198.19.", 0) != 0)
            return false;
    }
    return ours;
}

void expectOnlyThePrintServer(const NpFoundDevice* list, DWORD count) {
    WCHECK_EQ(count, 1u);
    if (count < 1) return;
    WCHECK_EQ(std::string(list[0].address), std::string("198.18.0.2"));
    WCHECK_EQ(std::string(list[0].mac), std::string("FE:FF:FF:FF:00:02"));
    for (int i = 18; i < 32; ++i) WCHECK_EQ(list[0].mac[i], '\0');  // zero-filled field
    WCHECK_EQ(list[0].unused[0], 'x');
}

}  // namespace

int main() {
    if (!insideTestNamespace()) {
        std::printf("not inside the test's network namespace: no search\n");
        return 2;
    }
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    nptest::Nplink np;
    WCHECK(np.load());
    if (np.module == nullptr) return wtest::finish();
    WCHECK_EQ(np.startup(GetModuleHandleA(nullptr)), 1);
    const NpHandle search = np.openSearch();
    WCHECK(search != NP_INVALID_HANDLE);

    NpFoundDevice list[NP_MAX_FOUND_DEVICES];
    std::memset(list, 'x', sizeof list);
    DWORD count = 99;
    std::uint64_t start = nptest::nowMs();
    WCHECK_EQ(np.sendSearch(search, list, 0, 1, 0, &count), 1);
    std::printf("search (1 s): %lu found in %llu ms\n", count,
                static_cast<unsigned long long>(nptest::nowMs() - start));
    for (DWORD i = 0; i < count; ++i) std::printf("  %s %s\n", list[i].address, list[i].mac);
    WCHECK_EQ(np.getError(search), 1);
    expectOnlyThePrintServer(list, count);

    // Wait 0: the neighbour table is read right after the broadcasts.
    std::memset(list, 'x', sizeof list);
    count = 99;
    start = nptest::nowMs();
    WCHECK_EQ(np.sendSearch(search, list, 0, 0, 0, &count), 1);
    const std::uint64_t took = nptest::nowMs() - start;
    std::printf("search (0 s): %lu found in %llu ms\n", count,
                static_cast<unsigned long long>(took));
    expectOnlyThePrintServer(list, count);
    // the unanswered neighbour costs three one-second echo attempts
    WCHECK(took < 5000);

    WCHECK_EQ(np.sendSearch(search, nullptr, 0, 0, 0, &count), 0);
    WCHECK_EQ(np.sendSearch(0, list, 0, 0, 0, &count), 0);
    WCHECK_EQ(np.closeSearch(search), 1);
    WCHECK_EQ(np.cleanup(), 1);
    FreeLibrary(np.module);
    WSACleanup();
    return wtest::finish();
}
