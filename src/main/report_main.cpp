// velmora-report: the batch command. Not built yet.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "velmora-report: not available yet\n");
    return 2;
}
