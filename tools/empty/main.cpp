// Does nothing, linked with every library the game links: the floor for the game's start-up
// (loading and relocating the same shared libraries), which bench/startup-floor compares with.
int main() { return 0; }
