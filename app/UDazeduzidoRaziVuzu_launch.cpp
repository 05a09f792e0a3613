// The main window's launch of the outside update programs.
#include "app/UDazeduzidoRaziVuzu.h"

platform::ProcessRun TFDazeduzidoRaziVuzu::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    return Start_Program(NomeSW, platform::SplitParameters(Parameter), tipo);
}

platform::ProcessRun TFDazeduzidoRaziVuzu::Start_Program(const QString& NomeSW, const QStringList& Arguments, bool /*tipo*/)
{
    return platform::StartAndWait(NomeSW, Arguments, Program_Wait_Limit_Ms);
}
