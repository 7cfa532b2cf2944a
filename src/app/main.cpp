#include <cstdio>

int main()
{
    std::puts("Omnivel: the program is built, but its main window is not there yet.");
    return 0;
}
