// The owner of the precompiled header that the tests of the client rig share.
int main() {
    return 0;
}
