#include "LunerbaApp.h"

wxIMPLEMENT_APP(LunerbaFrmApp);
