#pragma once

// What keeps the library in use: live controls and the hosts' locks.
namespace ControlServer {

void controlCreated();
void controlDestroyed();
void lock(bool locked);
bool inUse();

} // namespace ControlServer
