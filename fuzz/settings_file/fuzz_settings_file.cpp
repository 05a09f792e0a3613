// The settings file is outside data: any bytes either fail to parse or read into the settings values.
#include "app/UComon.h"
#include "app/UDazeduzidoRaziVuzu.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    Settings_Defaults();
    Project_Name.clear();
    if (doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) {
        Settings_Read(doc);
        // What was read is written back whole, well-formed, and reads back the same (less the characters
        // XML cannot hold).
        TXMLDocument out;
        Settings_Write(out);
        const QString name = XmlText(Project_Name), ip = XmlText(Last_IP_Address), lang = XmlText(Language_Name);
        QXmlStreamReader strict(out.SaveToBytes());
        while (!strict.atEnd()) strict.readNext();
        if (strict.hasError()) std::abort();
        const bool flags[4] = {Enable_Internet, Enable_Update, Enable_Jump_Field_Tables, Enable_Auto_Size_Columns};
        TXMLDocument back;
        if (!back.LoadFromBytes(out.SaveToBytes())) std::abort();
        Settings_Read(back);
        if (Project_Name != name || Last_IP_Address != ip || Language_Name != lang) std::abort();
        const bool again[4] = {Enable_Internet, Enable_Update, Enable_Jump_Field_Tables, Enable_Auto_Size_Columns};
        for (int i = 0; i < 4; ++i)
            if (flags[i] != again[i]) std::abort();
    }
    return 0;
}
