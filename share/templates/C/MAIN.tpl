#include <stdio.h>

int main(void)
{
    %cursor%
    return 0;
}
