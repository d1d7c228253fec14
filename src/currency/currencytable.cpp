// The currency category: the euro, the currencies it replaced and the kuna at
// fixed factors, every other currency at the rate of the exchange-rate table.
#include "currencycategory_p.h"
#include "currencytable_p.h"

#include "../text/localizedstring_p.h"

#include <QStringList>
#include <QVarLengthArray>

#include <cstring>

namespace Tesmara
{

// Each factor is the worth of one unit in euros, so the mark's is 1.0 / 1.95583, about 0.5113. The
// static tables are built once, at the first call, and stay as they are: setFactors() starts from
// these factors at every read of a rate document and puts 1.0 / rate in their place only on the
// units, so a rate of 1.25 gives 0.8. A currency that the document leaves out falls back to its
// factor here, which for an Online row is not a number. needsTable() takes an id below Eur, or 64
// or more above it, as needing the exchange-rate table, whatever its factor here.
const CurrencyTable &currencyTable()
{
    // Not known until the exchange-rate table is read.
    const double Online = qSNaN();

    // clang-format off
    static const CurrencyRow rows[] = {
    // Id Code   Factor        Role           Name                    Synonym text                                   Territory               Sign     Irregular synonym context
    {Eur, "EUR", 1.0,            Role::Default, "Euro",                 "euro;euros",                                  QLocale::AnyTerritory,  "€",     nullptr},
    {Ats, "ATS", 0.07267283416785972, Role::Plain,   "Austrian Schilling",   "schilling;schillings",                        QLocale::Austria,       nullptr, nullptr}, // the double nearest 1 / 13.7603, which 1.0 / 13.7603 misses by one bit
    {Bef, "BEF", 1.0 / 40.3399,  Role::Plain,   "Belgian Franc",        "franc;francs",                                QLocale::Belgium,       nullptr, nullptr},
    {Nlg, "NLG", 1.0 / 2.20371,  Role::Plain,   "Netherlands Guilder",  "guilder;guilders",                            QLocale::Netherlands,   nullptr, nullptr},
    {Fim, "FIM", 1.0 / 5.94573,  Role::Plain,   "Finnish Markka",       "markka;markkas;markkaa",                      QLocale::Finland,       nullptr, nullptr},
    {Frf, "FRF", 1.0 / 6.55957,  Role::Plain,   "French Franc",         "franc;francs",                                QLocale::France,        nullptr, nullptr},
    {Dem, "DEM", 1.0 / 1.95583,  Role::Plain,   "German Mark",          "mark;marks",                                  QLocale::Germany,       nullptr, nullptr},
    {Iep, "IEP", 1.0 / 0.787564, Role::Plain,   "Irish Pound",          "Irish pound;Irish pounds",                    QLocale::Ireland,       nullptr, nullptr},
    {Itl, "ITL", 1.0 / 1936.27,  Role::Plain,   "Italian Lira",         "lira;liras",                                  QLocale::Italy,         nullptr, nullptr},
    {Luf, "LUF", 1.0 / 40.3399,  Role::Plain,   "Luxembourgish Franc",  "franc;francs",                                QLocale::Luxembourg,    nullptr, nullptr},
    {Pte, "PTE", 1.0 / 200.482,  Role::Plain,   "Portuguese Escudo",    "escudo;escudos",                              QLocale::Portugal,      nullptr, nullptr},
    {Esp, "ESP", 0.0060101210438378225, Role::Plain,   "Spanish Peseta",       "peseta;pesetas",                              QLocale::Spain,         nullptr, nullptr}, // the double nearest 1 / 166.386, which 1.0 / 166.386 misses by one bit
    {Grd, "GRD", 1.0 / 340.750,  Role::Plain,   "Greek Drachma",        "drachma;drachmas",                            QLocale::Greece,        nullptr, nullptr},
    {Sit, "SIT", 1.0 / 239.640,  Role::Plain,   "Slovenian Tolar",      "tolar;tolars;tolarjev",                       QLocale::Slovenia,      nullptr, nullptr},
    {Cyp, "CYP", 1.7086014413761759, Role::Plain,   "Cypriot Pound",        "Cypriot pound;Cypriot pounds",                QLocale::Cyprus,        nullptr, nullptr}, // the double nearest 1 / 0.585274, which 1.0 / 0.585274 misses by one bit
    {Mtl, "MTL", 1.0 / 0.429300, Role::Plain,   "Maltese Lira",         "Maltese lira",                                QLocale::Malta,         nullptr, nullptr},
    {Skk, "SKK", 1.0 / 30.1260,  Role::Plain,   "Slovak Koruna",        "koruna;korunas;koruny;korun",                 QLocale::Slovakia,      nullptr, nullptr},
    {Usd, "USD", Online,         Role::Common,  "United States Dollar", "dollar;dollars",                              QLocale::UnitedStates,  "$",     nullptr},
    {Jpy, "JPY", Online,         Role::Common,  "Japanese Yen",         "yen",                                         QLocale::Japan,         "¥",     nullptr},
    {Bgn, "BGN", Online,         Role::Plain,   "Bulgarian Lev",        "lev;leva",                                    QLocale::Bulgaria,      nullptr, nullptr},
    {Czk, "CZK", Online,         Role::Plain,   "Czech Koruna",         "koruna;korunas",                              QLocale::Czechia,       nullptr, nullptr},
    {Dkk, "DKK", Online,         Role::Plain,   "Danish Krone",         "Danish krone;Danish kroner",                  QLocale::Denmark,       nullptr, nullptr},
    {Eek, "EEK", 1.0 / 15.6466,  Role::Plain,   "Estonian Kroon",       "kroon;kroons;krooni",                         QLocale::Estonia,       nullptr, nullptr},
    {Gbp, "GBP", Online,         Role::Common,  "British Pound",        "pound;pounds;pound sterling;pounds sterling", QLocale::UnitedKingdom, "£",     nullptr},
    {Huf, "HUF", Online,         Role::Plain,   "Hungarian Forint",     "forint",                                      QLocale::Hungary,       nullptr, "HUF hungarian Forint - unit synonyms for matching user input"}, // lower-case h: translations are stored under this context
    {Ils, "ILS", Online,         Role::Plain,   "Israeli New Shekel",   "shekel;shekels;sheqel;sheqels;sheqalim",      QLocale::Israel,        nullptr, nullptr}, // 8050: ids are not in table order
    {Ltl, "LTL", 1.0 / 3.45280,  Role::Plain,   "Lithuanian Litas",     "litas;litai;litu",                            QLocale::Lithuania,     nullptr, nullptr},
    {Lvl, "LVL", 1.0 / 0.702804, Role::Plain,   "Latvian Lats",         "lats;lati",                                   QLocale::Latvia,        nullptr, nullptr},
    {Pln, "PLN", Online,         Role::Plain,   "Polish Zloty",         "zloty;zlotys;zloties",                        QLocale::Poland,        nullptr, nullptr},
    {Ron, "RON", Online,         Role::Plain,   "Romanian Leu",         "leu;lei",                                     QLocale::Romania,       nullptr, nullptr},
    {Sek, "SEK", Online,         Role::Plain,   "Swedish Krona",        "krona;kronor",                                QLocale::Sweden,        nullptr, nullptr},
    {Chf, "CHF", Online,         Role::Plain,   "Swiss Franc",          "franc;francs",                                QLocale::Switzerland,   nullptr, nullptr},
    {Nok, "NOK", Online,         Role::Plain,   "Norwegian Krone",      "Norwegian krone;Norwegian kroner",            QLocale::Norway,        nullptr, "Norwegian Krone - unit synonyms for matching user input"},
    {Hrk, "HRK", 1.0 / 7.5345,   Role::Plain,   "Croatian Kuna",        "kuna;kune",                                   QLocale::Croatia,       nullptr, nullptr}, // fixed conversion rate: 1 euro is exactly 7.5345 kuna
    {Rub, "RUB", Online,         Role::Plain,   "Russian Ruble",        "ruble;rubles;rouble;roubles",                 QLocale::Russia,        nullptr, nullptr},
    {Try, "TRY", Online,         Role::Plain,   "Turkish Lira",         "lira",                                        QLocale::Turkey,        nullptr, nullptr},
    {Aud, "AUD", Online,         Role::Plain,   "Australian Dollar",    "Australian dollar;Australian dollars",        QLocale::Australia,     nullptr, nullptr},
    {Brl, "BRL", Online,         Role::Plain,   "Brazilian Real",       "real;reais",                                  QLocale::Brazil,        nullptr, nullptr},
    {Cad, "CAD", Online,         Role::Common,  "Canadian Dollar",      "Canadian dollar;Canadian dollars",            QLocale::Canada,        nullptr, "Canadian Dollar - unit synonyms for matching user input"},
    {Cny, "CNY", Online,         Role::Plain,   "Chinese Yuan",         "yuan",                                        QLocale::China,         nullptr, "Chinese Yuan - unit synonyms for matching user input"},
    {Hkd, "HKD", Online,         Role::Plain,   "Hong Kong Dollar",     "Hong Kong dollar;Hong Kong dollars",          QLocale::HongKong,      nullptr, "Hong Kong Dollar - unit synonyms for matching user input"},
    {Idr, "IDR", Online,         Role::Plain,   "Indonesian Rupiah",    "rupiah;rupiahs",                              QLocale::Indonesia,     nullptr, nullptr},
    {Inr, "INR", Online,         Role::Plain,   "Indian Rupee",         "rupee;rupees",                                QLocale::India,         nullptr, nullptr},
    {Krw, "KRW", Online,         Role::Plain,   "Korean Won",           "won",                                         QLocale::SouthKorea,    nullptr, nullptr},
    {Mxn, "MXN", Online,         Role::Plain,   "Mexican Peso",         "Mexican peso;Mexican pesos",                  QLocale::Mexico,        nullptr, nullptr},
    {Myr, "MYR", Online,         Role::Plain,   "Malaysian Ringgit",    "ringgit;ringgits",                            QLocale::Malaysia,      nullptr, nullptr},
    {Nzd, "NZD", Online,         Role::Plain,   "New Zealand Dollar",   "New Zealand dollar;New Zealand dollars",      QLocale::NewZealand,    nullptr, nullptr},
    {Php, "PHP", Online,         Role::Plain,   "Philippine Peso",      "Philippine peso;Philippine pesos",            QLocale::Philippines,   nullptr, nullptr},
    {Sgd, "SGD", Online,         Role::Plain,   "Singapore Dollar",     "Singapore dollar;Singapore dollars",          QLocale::Singapore,     nullptr, nullptr},
    {Thb, "THB", Online,         Role::Plain,   "Thai Baht",            "baht",                                        QLocale::Thailand,      nullptr, nullptr},
    {Zar, "ZAR", Online,         Role::Plain,   "South African Rand",   "rand",                                        QLocale::SouthAfrica,   nullptr, "South African Rand - unit synonyms for matching user input"},
    {Isk, "ISK", Online,         Role::Plain,   "Icelandic Krona",      "Icelandic krona;Icelandic crown",             QLocale::Iceland,       nullptr, "Icelandic Krona - unit synonyms for matching user input"},
    };

    // Row i belongs to row i of the table above, as createCurrencyCategory() pairs the two by
    // index and not by id. A new currency therefore needs a row at the same position in both. The
    // %1 stands where the amount goes. The litas shows why a third text can be needed: 1 litas and
    // 2 litai, but 2.5 litas.
    static const CurrencyFormatRow formats[] = {
    // Id Integer singular           Plural
    {Eur, "%1 euro",                 "%1 euros"},
    {Ats, "%1 schilling",            "%1 schillings"},
    {Bef, "%1 Belgian franc",        "%1 Belgian francs"},
    {Nlg, "%1 guilder",              "%1 guilders"},
    {Fim, "%1 markka",               "%1 markkas"},
    {Frf, "%1 French franc",         "%1 French francs"},
    {Dem, "%1 mark",                 "%1 marks"},
    {Iep, "%1 Irish pound",          "%1 Irish pounds"},
    {Itl, "%1 Italian lira",         "%1 Italian lira"},
    {Luf, "%1 Luxembourgish franc",  "%1 Luxembourgish francs"},
    {Pte, "%1 escudo",               "%1 escudos"},
    {Esp, "%1 peseta",               "%1 pesetas"},
    {Grd, "%1 drachma",              "%1 drachmas"},
    {Sit, "%1 tolar",                "%1 tolars"},
    {Cyp, "%1 Cypriot pound",        "%1 Cypriot pounds"},
    {Mtl, "%1 Maltese lira",         "%1 Maltese lira"},
    {Skk, "%1 Slovak koruna",        "%1 Slovak korunas"},
    {Usd, "%1 United States dollar", "%1 United States dollars"},
    {Jpy, "%1 yen",                  "%1 yen"},
    {Bgn, "%1 lev",                  "%1 leva"},
    {Czk, "%1 Czech koruna",         "%1 Czech korunas"},
    {Dkk, "%1 Danish krone",         "%1 Danish kroner"},
    {Eek, "%1 kroon",                "%1 kroons"},
    {Gbp, "%1 pound sterling",       "%1 pounds sterling"},
    {Huf, "%1 forint",               "%1 forint"},
    {Ils, "%1 shekel",               "%1 shekels"},
    {Ltl, "%1 litas",                "%1 litai", "%1 litas"}, // the real format is not the plural
    {Lvl, "%1 lats",                 "%1 lati"},
    {Pln, "%1 zloty",                "%1 zlotys"},
    {Ron, "%1 leu",                  "%1 lei"},
    {Sek, "%1 krona",                "%1 kronor"},
    {Chf, "%1 Swiss franc",          "%1 Swiss francs"},
    {Nok, "%1 Norwegian krone",      "%1 Norwegian kroner"},
    {Hrk, "%1 kuna",                 "%1 kune"},
    {Rub, "%1 ruble",                "%1 rubles"},
    {Try, "%1 Turkish lira",         "%1 Turkish lira"},
    {Aud, "%1 Australian dollar",    "%1 Australian dollars"},
    {Brl, "%1 real",                 "%1 reais"},
    {Cad, "%1 Canadian dollar",      "%1 Canadian dollars"},
    {Cny, "%1 yuan",                 "%1 yuan"},
    {Hkd, "%1 Hong Kong dollar",     "%1 Hong Kong dollars"},
    {Idr, "%1 rupiah",               "%1 rupiahs"},
    {Inr, "%1 rupee",                "%1 rupees"},
    {Krw, "%1 won",                  "%1 won"},
    {Mxn, "%1 Mexican peso",         "%1 Mexican pesos"},
    {Myr, "%1 ringgit",              "%1 ringgit"},
    {Nzd, "%1 New Zealand dollar",   "%1 New Zealand dollars"},
    {Php, "%1 Philippine peso",      "%1 Philippine pesos"},
    {Sgd, "%1 Singapore dollar",     "%1 Singapore dollars"},
    {Thb, "%1 baht",                 "%1 baht"},
    {Zar, "%1 rand",                 "%1 rand"},
    {Isk, "%1 Icelandic krona",      "%1 Icelandic kronar"},
    };
    // clang-format on

    static_assert(std::size(rows) == std::size(formats), "one format row per currency");
    // The arrays are static like the table that refers to them, so a reference to the table or to
    // one of its rows stays good after the call. The count comes from rows alone; the assertion
    // above makes it hold for formats too.
    static const CurrencyTable table{rows, formats, std::size(rows)};
    return table;
}

// The context of a row's synonyms, made in buffer when it has to be made.
static const char *synonymsContextOf(const CurrencyRow &row, QVarLengthArray<char, 128> &buffer)
{
    // An irregular context is returned as it stands and buffer stays untouched. Composing it would
    // give another text: the krone's would begin with "NOK ", which its stored context lacks, and
    // a lookup under that text would miss the translations.
    if (row.synonymsContext)
        return row.synonymsContext;
    // Copies a text without its closing null, so that the next piece follows directly on the last
    // one.
    const auto append = [&buffer](const char *text) { buffer.append(text, qsizetype(std::strlen(text))); };
    // The dollar's row gives "USD United States Dollar - unit synonyms for matching user input": 3
    // characters of code, a space, 20 of name and 40 of fixed text, 64 in all and 65 with the
    // null. No regular row has a longer name, so the 128 bytes of the buffer are enough without a
    // heap allocation; a longer text would still work, as the buffer grows. The wording and the
    // spaces are part of the key that translations are found by, so a change here loses the
    // translated synonyms of every regular row.
    append(row.code);
    buffer.append(' ');
    append(row.name);
    append(" - unit synonyms for matching user input");
    // None of the pieces brought a null with it, and callers take the result as a C string, which
    // would otherwise run on past the text.
    buffer.append('\0');
    // Points into buffer, so it is good only while the caller keeps the buffer alive and
    // unchanged. The irregular contexts returned above are literals and have no such limit, but a
    // caller cannot tell which of the two it got.
    return buffer.constData();
}

// The same context as bytes of its own, for callers that have no buffer to keep alive. The second
// argument is what tells the two overloads apart.
QByteArray synonymsContextOf(const CurrencyRow &row)
{
    QVarLengthArray<char, 128> buffer;
    // This constructor copies up to the null, which has to happen before the local buffer ends
    // with the function.
    return QByteArray(synonymsContextOf(row, buffer));
}

// The row with its texts translated. Its lookup names are the translated
// synonyms, the code, the sign, the territory's name and the currency's
// name, in this order; the territory's name, composed at run time, is kept
// in territory for as long as the source is used.
static UnitSource sourceOf(const CurrencyRow &row, const CurrencyFormatRow &formats, QString &territory)
{
    // The static_assert on the tables compares only their lengths, so two rows swapped in one of
    // them still compile. This is the check that notices, in builds with assertions enabled;
    // elsewhere a currency would silently get another one's formats.
    Q_ASSERT(formats.id == row.id);
    // The composed context lives here, and only until this function returns. It serves the lookup
    // of the synonyms below and must not be reachable from the returned source.
    QVarLengthArray<char, 128> context;
    // Translated once and used twice: as the unit's name, and as the last of its lookup names.
    const UnitTextPacker::Piece name = translatedPiece(CurrencyNameContext, row.name);
    // The 2 counts the texts already in names, the synonyms and the code, and has to change with
    // that list, because the lines below append at that index. It counts texts and not names:
    // "dollar;dollars" is one text. The dollar ends with five texts (synonyms, code, sign,
    // territory, name), the most that a row can have, while the euro, which has no territory, and
    // the schilling, which has no sign, end with four.
    UnitSource unit{row.id,
                    row.factor,
                    row.role,
                    nullptr,
                    row.code,
                    name,
                    {translatedText(synonymsContextOf(row, context), row.synonyms), row.code},
                    2,
                    {RealFormatContext, realFormatOf(formats)},
                    {IntegerFormatContext, formats.singular, formats.plural}};
    if (row.sign)
        unit.names[unit.nameTextCount++] = row.sign;
    // The euro belongs to no single country. Without this test, whatever Qt calls AnyTerritory
    // would become a name that finds the euro.
    if (row.territory != QLocale::AnyTerritory) {
        // Qt gives the territory's English name, so unlike the synonyms and the currency's name
        // this one is not translated. It is put in the caller's string because a local one would
        // be gone when the source is used.
        territory = QLocale::territoryToString(row.territory);
        unit.names[unit.nameTextCount++] = territory;
    }
    unit.names[unit.nameTextCount++] = name;
    return unit;
}

// Turns each table row into a source, in table order, and has the category built from all of them
// at once. The online currencies start without a usable factor; the first conversion that involves
// one calls loadTableIfDue(), which looks for the cached rates.
UnitCategory createCurrencyCategory()
{
    auto *category = new CurrencyCategoryPrivate(CurrencyCategory, translated(CurrencyNameText),
                                                 translated(CurrencyDescriptionText));
    // The constructor was given only the translated texts. The originals are kept beside them,
    // with a null context because translated() was called without one.
    category->nameSource = {nullptr, CurrencyNameText};
    category->descriptionSource = {nullptr, CurrencyDescriptionText};
    const CurrencyTable &table = currencyTable();
    // One string for each row, all made before the loop. A single string shared by the rows would
    // be overwritten by the next territory while earlier sources still use it. Declared before
    // units, the strings are also destroyed after the sources that refer to them.
    QVarLengthArray<QString, 64> territories(qsizetype(table.rowCount));
    QVarLengthArray<UnitSource, 64> units;
    // The 52 rows fit in the 64 inline places, so this allocates nothing now; with more than 64
    // rows it would make one allocation in advance.
    units.reserve(qsizetype(table.rowCount));
    // The one index ties together a row, its formats and its territory string.
    for (std::size_t i = 0; i < table.rowCount; ++i)
        units.append(sourceOf(table.rows[i], table.formats[i], territories[qsizetype(i)]));
    // The sources and the territory names end with this function, so nothing in the finished
    // category may refer to them after this call.
    return buildCategory(category, CurrencySymbolFormatContext, units.constData(), units.size());
}

} // namespace Tesmara
