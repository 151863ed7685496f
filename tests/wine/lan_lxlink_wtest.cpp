// PANSET on a LAN printer: the lxlink32 stand-in against the print server
// stand-in.
#include "support/lan_tour.h"

int main() {
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    const lantest::LanProgram program{"PANSET", "Korvent TR2850+", "127.0.0.72", "lan_lxlink"};
    for (const char* address : {"", "300.1.2.3"}) lantest::unusableAddress(program, address);
    lantest::tour(program);
    WSACleanup();
    return wtest::finish();
}
