// PANSETB2 through nplink.dll, PANSETB1 and PANSETA1 through the lxlink32
// stand-in, each on a LAN printer of its model: start-up read, transfer,
// defaulting with its re-read, list printing and quit over TCP. The failure
// cases of the LAN way are the same code in every program and run in
// wine.lan_nplink and wine.lan_lxlink.
#include "support/lan_tour.h"

int main() {
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KRV_NPLINKDLL");
    const lantest::LanProgram programs[] = {
        {"PANSETB2", "Korvent TR5300Ace", "127.0.0.73", "lan_pansetb2"},
        {"PANSETB1", "Korvent TR5300", "127.0.0.74", "lan_pansetb1"},
        {"PANSETA1", "Korvent TR5100", "127.0.0.75", "lan_panseta1"},
    };
    for (const lantest::LanProgram& program : programs) lantest::tour(program, false);
    WSACleanup();
    return wtest::finish();
}
