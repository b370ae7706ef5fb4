/*
 * %cursor%function_name: what it does and what it returns.
 */
static int function_name(void)
{
    return 0;
}
