// The settings file Zevuvizuv.xml: its values, defaults and layout.
#include "app/UComon.h"
#include "app/UDazeduzidoRaziVuzu.h"

// Leaves Project_Name alone; FormCreate clears it before the settings are read.
void Settings_Defaults()
{
    Last_IP_Address = QStringLiteral("192.168.2.205");
    Language_Name = QStringLiteral("English");
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Enable_Auto_Size_Columns = false;
}

// Overwrites only the text values it finds, so Settings_Defaults must have run before. The project
// name is taken as it stands; FormCreate checks it afterwards.
void Settings_Read(const TXMLDocument& doc)
{
    const TXMLNode root = doc.DocumentElement();
    // Looks up group and then name below the root, and a missing level gives an empty text with
    // found false. An element that is present but empty counts as found, so an empty ipaddress
    // replaces the default.
    auto value = [&root](const char* group, const char* name, bool* found) {
        const TXMLNode g = root ? root.ChildNodes().FindNode(QString::fromLatin1(group)) : TXMLNode();
        const TXMLNode v = g ? g.ChildNodes().FindNode(QString::fromLatin1(name)) : TXMLNode();
        // A value element holding elements has no text to take: the value keeps its default.
        const bool readable = v && !v.ChildNodes().First();
        if (found) *found = readable;
        return readable ? v.Text() : QString();
    };
    bool found = false;
    const QString name = value("lastproj", "projectname", &found);
    if (found) Project_Name = name;
    const QString ip = value("lastipadd", "ipaddress", &found);
    if (found) Last_IP_Address = ip;
    const QString lang = value("lastlang", "language", &found);
    if (found) Language_Name = lang;
    // A flag is set only by the exact text "1".
    Enable_Internet = value("lastinternet", "enable_internet", nullptr) == QLatin1String("1");
    Enable_Update = value("lastinternet", "enable_update", nullptr) == QLatin1String("1");
    Enable_Jump_Field_Tables = value("lastinternet", "enable_jump_field_tables", nullptr) == QLatin1String("1");
    Enable_Auto_Size_Columns = value("lastinternet", "Double_Click_Auto_Size", nullptr) == QLatin1String("1");
}

// The element names must match those in Settings_Read, or a value would silently fall back to its
// default at the next start.
void Settings_Write(TXMLDocument& doc)
{
    doc.Clear();
    TXMLNode root = doc.AddChild(QStringLiteral("Conf_Settings"));
    root.AddChild(QStringLiteral("lastproj")).AddChild(QStringLiteral("projectname")).SetText(Project_Name);
    root.AddChild(QStringLiteral("lastipadd")).AddChild(QStringLiteral("ipaddress")).SetText(Last_IP_Address);
    root.AddChild(QStringLiteral("lastlang")).AddChild(QStringLiteral("language")).SetText(Language_Name);
    TXMLNode net = root.AddChild(QStringLiteral("lastinternet"));
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    net.AddChild(QStringLiteral("enable_internet")).SetText(flag(Enable_Internet));
    net.AddChild(QStringLiteral("enable_update")).SetText(flag(Enable_Update));
    net.AddChild(QStringLiteral("enable_jump_field_tables")).SetText(flag(Enable_Jump_Field_Tables));
    // The stored name differs from the variable's; Settings_Read looks for this same name.
    net.AddChild(QStringLiteral("Double_Click_Auto_Size")).SetText(flag(Enable_Auto_Size_Columns));
}
