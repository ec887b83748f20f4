/* Stands in for a library of the customer-service plug-in until the plug-in itself is built:
   a valid shared library that offers none of the plug-in's functions, so the program unpacks it
   like the real one and then finds the customer-service functions unavailable. */
int velmoor_plugin_placeholder(void)
{
    return 0;
}
