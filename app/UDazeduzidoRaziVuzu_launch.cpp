// The main window's launch of the outside update programs.
#include "app/UDazeduzidoRaziVuzu.h"

platform::ProcessRun TFDazeduzidoRaziVuzu::Start_Program(const QString& NomeSW, const QString& Parameter, bool /*tipo*/)
{
    return platform::StartAndWait(NomeSW, Parameter, Program_Wait_Limit_Ms);
}
