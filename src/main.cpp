// Placeholder until the SDL back end lands.
int main() { return 0; }
