// The game executable. The display framework and the game's start-up land in the next commits.
int main() { return 0; }
