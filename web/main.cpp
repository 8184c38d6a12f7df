// The browser host's entry point.
#include "WebHost.h"

int main() { return web::runPage(); }
