// PANSETA2 on a LAN printer: nplink.dll against the print server stand-in.
#include "support/lan_tour.h"

int main() {
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    // Every run starts from the library's defaults (8 s read time-out).
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL");
    const lantest::LanProgram program{"PANSETA2", "Korvent TR5100Ace", "127.0.0.71", "lan_nplink"};
    for (const char* address : {"", "300.1.2.3"}) lantest::unusableAddress(program, address);
    lantest::tour(program);
    WSACleanup();
    return wtest::finish();
}
