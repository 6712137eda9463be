// Placeholder until the engine boots the scenes.
int main() { return 0; }
