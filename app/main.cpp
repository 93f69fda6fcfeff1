// Entry point of metro-fling; the application lives in engine/app.
int main() { return 0; }
