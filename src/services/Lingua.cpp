#include "services/Lingua.h"

#include "platform/widgets/CodedItems.h"
#include "platform/widgets/KeyedTree.h"

#include "platform/dao/dao.h"
#include "services/Formato.h"
#include "services/Globali.h"
#include "services/Messaggi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

// The Lingue texts of the current language: by key, and by window and
// Italian text for the translator.
struct TestiLingua {
    QHash<QString, QString> perChiave;
    QHash<QString, QHash<QString, QString>> perFinestra;
};

class TraduttoreLingue : public QTranslator {
public:
    bool isEmpty() const override { return m_testi.perFinestra.isEmpty(); }

    QString translate(const char* contesto, const char* sorgente, const char* /*disambiguazione*/,
                      int /*n*/) const override
    {
        if (!contesto || !sorgente)
            return QString();
        const auto finestra = m_testi.perFinestra.constFind(QString::fromUtf8(contesto));
        if (finestra == m_testi.perFinestra.cend())
            return QString();
        return finestra->value(QString::fromUtf8(sorgente));
    }

    TestiLingua m_testi;
};

TraduttoreLingue& Traduttore()
{
    static TraduttoreLingue* t = new TraduttoreLingue;   // lives as long as the program
    return *t;
}

std::unique_ptr<QTranslator>& TraduttoreQt()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

QString& NomeTraduzioneQt()
{
    static QString nome;
    return nome;
}

// Reads Lingue in the current language; false when the table cannot be read.
bool LeggiLingue(dao::Database& db, TestiLingua* testi)
{
    try {
        const dao::TableDef def = db.TableDefs(QStringLiteral("Lingue"));
        const QString lingua = G().Impostazioni.Lingua.trimmed();
        QString colonna;
        QString italiano;
        for (int i = 1; i < def.fields.size(); ++i) {
            const QString nome = def.fields[i].name;
            if (nome.trimmed().compare(lingua, Qt::CaseInsensitive) == 0)
                colonna = nome;
            if (nome.trimmed().compare(QLatin1String("Italiano"), Qt::CaseInsensitive) == 0)
                italiano = nome;
        }
        // One statement for the whole table (in its stored order, as a table
        // is walked): stepping it row by row costs the engine a lock and a
        // check of the file for every row, over a thousand of them.
        // Only the columns read: a caption may be long, and every column of
        // a row is copied as the row is stepped over.
        QStringList colonne{QStringLiteral("Chiave")};
        for (const QString& c : {colonna, italiano})
            if (!c.isEmpty() && !colonne.contains(c))
                colonne << c;
        QString elenco;
        for (const QString& c : std::as_const(colonne)) {
            if (c.contains(QLatin1Char(']')) || c.contains(QLatin1Char('['))) {
                elenco = QStringLiteral("*");   // a name the brackets cannot hold
                break;
            }
            elenco += (elenco.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('[') + c + QLatin1Char(']');
        }
        dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT %1 FROM Lingue").arg(elenco), dao::dbOpenForwardOnly);
        // The columns are found once; each reads the current row.
        const dao::Field campoChiave = rs.Fields(QStringLiteral("Chiave"));
        const std::optional<dao::Field> campoTesto =
            colonna.isEmpty() ? std::nullopt : std::optional<dao::Field>(rs.Fields(colonna));
        // (the Italian column read once when it is the current language's)
        const std::optional<dao::Field> campoItaliano = italiano.isEmpty() || italiano == colonna
                                                            ? std::nullopt
                                                            : std::optional<dao::Field>(rs.Fields(italiano));
        const bool testoItaliano = !italiano.isEmpty() && italiano == colonna;
        // Room for a table of this size at once, not grown step by step.
        testi->perChiave.reserve(2048);
        // The rows of one window follow each other: its texts are found
        // once for them all, not once a row.
        QString finestra;
        QHash<QString, QString>* testiFinestra = nullptr;
        while (!rs.Eof()) {
            const QString chiave = vb::CStr(campoChiave.Value());
            const QVariant testo = campoTesto ? campoTesto->Value() : QVariant();
            if (!chiave.isEmpty() && !testo.isNull()) {
                const QString t = DidascaliaLingue(testo);
                testi->perChiave.insert(chiave, t);
                const QVariant origine = testoItaliano ? testo : campoItaliano ? campoItaliano->Value() : QVariant();
                const int punto = int(chiave.indexOf(QLatin1Char('.')));
                if (!origine.isNull() && punto > 0) {
                    const QStringView questa = QStringView(chiave).left(punto);
                    if (!testiFinestra || questa != finestra) {
                        finestra = questa.toString();
                        // Taken again after each new window: adding one may
                        // move the others.
                        testiFinestra = &testi->perFinestra[finestra];
                    }
                    testiFinestra->insert(testoItaliano ? t : DidascaliaLingue(origine), t);
                }
            }
            rs.MoveNext();
        }
        rs.Close();
        return true;
    } catch (...) {
        return false;
    }
}

// Qt's own translations for the language: qtbase_<code>.qm of Qt's
// translations folder.
void CaricaTraduzioneQt()
{
    if (TraduttoreQt()) {
        QCoreApplication::removeTranslator(TraduttoreQt().get());
        TraduttoreQt().reset();
    }
    NomeTraduzioneQt().clear();
    const QLocale locale = LocaleLingua();
    if (locale.language() == QLocale::English)
        return;
    auto t = std::make_unique<QTranslator>();
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString codice = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
    const QString nome = QStringLiteral("qtbase_") + codice;
    if (!t->load(nome, cartella))
        return;
    QCoreApplication::installTranslator(t.get());
    TraduttoreQt() = std::move(t);
    NomeTraduzioneQt() = nome;
}

} // namespace

QString DidascaliaLingue(const QVariant& cella)
{
    return TestoEntro(vb::CStr(cella), kMassimoDidascalia);
}

QStringList LingueArchivio(dao::Database& db)
{
    QStringList lingue;
    try {
        const dao::TableDef def = db.TableDefs(QStringLiteral("Lingue"));
        for (int i = 2; i < def.fields.size(); ++i)
            lingue << def.fields[i].name.trimmed();
    } catch (...) {
        lingue.clear();
    }
    return lingue;
}

void ImpostaLingua()
{
    ImpostaLingua(G().DB);
}

void ImpostaLingua(dao::Database& db)
{
    TestiLingua testi;
    if (LeggiLingue(db, &testi))
        Traduttore().m_testi = std::move(testi);
    if (!QCoreApplication::instance())
        return;
    CaricaTraduzioneQt();
    // Installed last, so that it is asked first; installing it (again)
    // sends every widget LanguageChange.
    QCoreApplication::removeTranslator(&Traduttore());
    QCoreApplication::installTranslator(&Traduttore());
    // The events are posted to the top-level windows: deliver them now, so
    // that the caller finds every window in the new language.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QString TestoLingua(const QString& chiave, const QString& predefinito)
{
    const auto it = Traduttore().m_testi.perChiave.constFind(chiave);
    return it == Traduttore().m_testi.perChiave.cend() ? predefinito : *it;
}

void TestoNodoLingua(widgets::KeyedTree* albero, const QString& nodo, const QString& chiave,
                     const QString& italiano)
{
    if (!albero || !albero->Exists(nodo))
        return;
    widgets::TreeNode n = albero->Node(nodo);
    n.setText(TestoLingua(chiave, italiano));
}

void TestoElementoLingua(widgets::CodedCombo* combo, const QString& codice, const QString& chiave,
                         const QString& italiano)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->ListCount(); ++i) {
        if (combo->Code(i) == codice) {
            combo->setItemDisplay(i, TestoLingua(chiave, italiano));
            return;
        }
    }
}

QLocale LocaleLingua(const QString& lingua)
{
    const QString l = lingua.trimmed().toUpper();
    if (l == QLatin1String("ENGLISH") || l == QLatin1String("INGLESE"))
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    if (l == QLatin1String("FRANCESE") || l == QStringLiteral("FRAN\u00c7AIS") || l == QLatin1String("FRANCAIS")
        || l == QLatin1String("FRENCH"))
        return QLocale(QLocale::French, QLocale::France);
    if (l == QLatin1String("TEDESCO") || l == QLatin1String("DEUTSCH") || l == QLatin1String("GERMAN"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (l == QLatin1String("SPAGNOLO") || l == QStringLiteral("ESPA\u00d1OL") || l == QLatin1String("ESPANOL")
        || l == QLatin1String("SPANISH"))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return QLocale(QLocale::Italian, QLocale::Italy);
}

QLocale LocaleLingua()
{
    return LocaleLingua(G().Impostazioni.Lingua);
}

QString TraduzioneQtCaricata()
{
    return NomeTraduzioneQt();
}
