/*
 * Formats a date, or a date with a time, through a pattern of letter codes. Analizado keeps a
 * per-thread cache of what Analizar builds: literal and code pieces, with m and mm beside an hour
 * or seconds code rewritten as minutes. FormatoFechaHora walks the pieces once, writing numbers
 * zero-padded to the code's width and names from the fixed Spanish tables. The two public
 * overloads only reject an invalid value and pass a date and time down.
 */
#include "Formato.h"

#include <QHash>

#include <array>
#include <vector>

namespace {

// Repeat counts are clamped: four or more d or m give the full name, three or more y the
// four-digit year, and two or more h, n or s give two digits.
enum class Codigo : quint8 {
    Texto,
    Dia,
    Dia2,
    DiaCorto,
    DiaNombre,
    Mes,
    Mes2,
    MesCorto,
    MesNombre,
    Anio2,
    Anio4,
    Hora,
    Hora2,
    Minuto,
    Minuto2,
    Segundo,
    Segundo2,
    AmPm,
};

struct Pieza {
    Codigo codigo;
    QString texto; // the literal text; for AmPm the morning mark
    QString tarde; // for AmPm the afternoon mark
};

struct PatronFecha {
    // Any AM/PM piece puts every hour code of the pattern on the 12-hour clock.
    std::vector<Pieza> piezas;
    bool doceHoras = false;
};

// The names do not follow the machine's language: the same printout on
// every workstation.
constexpr std::array<const char16_t *, 12> Meses = {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio",
    u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre", u"diciembre"};
constexpr std::array<const char16_t *, 12> MesesCortos = {
    u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
// Monday first, as QDate::dayOfWeek counts.
constexpr std::array<const char16_t *, 7> Dias = {
    u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado", u"domingo"};
constexpr std::array<const char16_t *, 7> DiasCortos = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};

// Adjacent literals merge, which matters to Vecino: in "hh: mm" the literal is ": ", not ":", so
// that mm stays the month.
void AgregarTexto(std::vector<Pieza> &piezas, QStringView texto)
{
    if (!piezas.empty() && piezas.back().codigo == Codigo::Texto)
        piezas.back().texto += texto;
    else
        piezas.push_back({Codigo::Texto, texto.toString(), {}});
}

Codigo CodigoDeLetra(char16_t letra, qsizetype veces)
{
    switch (letra) {
    case u'd':
        return veces == 1 ? Codigo::Dia : veces == 2 ? Codigo::Dia2 : veces == 3 ? Codigo::DiaCorto : Codigo::DiaNombre;
    case u'm':
        return veces == 1 ? Codigo::Mes : veces == 2 ? Codigo::Mes2 : veces == 3 ? Codigo::MesCorto : Codigo::MesNombre;
    case u'y':
        // A single y also writes the two-digit year.
        return veces <= 2 ? Codigo::Anio2 : Codigo::Anio4;
    case u'h':
        return veces == 1 ? Codigo::Hora : Codigo::Hora2;
    case u'n':
        return veces == 1 ? Codigo::Minuto : Codigo::Minuto2;
    // Only 's' reaches this case among the letters Analizar passes in.
    default:
        return veces == 1 ? Codigo::Segundo : Codigo::Segundo2;
    }
}

// The code next to piece i in direction 'paso', looking across ":" only.
Codigo Vecino(const std::vector<Pieza> &piezas, qsizetype i, int paso)
{
    // Reaching the edge, or a literal other than a lone ":", gives Texto.
    for (i += paso; i >= 0 && i < qsizetype(piezas.size()); i += paso) {
        const Pieza &p = piezas[size_t(i)];
        if (p.codigo != Codigo::Texto)
            return p.codigo;
        if (p.texto != QLatin1String(":"))
            break;
    }
    return Codigo::Texto;
}

PatronFecha Analizar(const QString &patron)
{
    PatronFecha p;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        // Codes are matched lowercased, so their case does not matter; quotes and backslashes work
        // as in number patterns.
        const char16_t letra = c.toLower().unicode();
        if (c == u'"') {
            const qsizetype fin = patron.indexOf(u'"', i + 1);
            const qsizetype hasta = fin < 0 ? patron.size() : fin;
            AgregarTexto(p.piezas, QStringView(patron).mid(i + 1, hasta - i - 1));
            i = hasta;
        } else if (c == u'\\') {
            if (i + 1 < patron.size())
                AgregarTexto(p.piezas, QStringView(patron).mid(++i, 1));
        } else if (QStringView(patron).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            p.piezas.push_back({Codigo::AmPm, patron.mid(i, 2), patron.mid(i + 3, 2)});
            p.doceHoras = true;
            i += 4;
        } else if (QStringView(patron).mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            p.piezas.push_back({Codigo::AmPm, patron.mid(i, 1), patron.mid(i + 2, 1)});
            p.doceHoras = true;
            i += 2;
        } else if (QStringView(u"dmyhns").contains(QChar(letra))) {
            qsizetype fin = i + 1;
            // A run of the same letter in either case forms one code: "MMdd" gives Mes2 then Dia2.
            while (fin < patron.size() && patron[fin].toLower() == QChar(letra))
                ++fin;
            p.piezas.push_back({CodigoDeLetra(letra, fin - i), {}, {}});
            i = fin - 1;
        } else {
            AgregarTexto(p.piezas, QStringView(patron).mid(i, 1));
        }
    }
    // "m" and "mm" are the minutes right after an hour or right before the
    // seconds, as in "hh:mm" and "mm:ss"; the month everywhere else.
    for (qsizetype i = 0; i < qsizetype(p.piezas.size()); ++i) {
        Pieza &pieza = p.piezas[size_t(i)];
        if (pieza.codigo != Codigo::Mes && pieza.codigo != Codigo::Mes2)
            continue;
        const Codigo antes = Vecino(p.piezas, i, -1);
        const Codigo despues = Vecino(p.piezas, i, 1);
        if (antes == Codigo::Hora || antes == Codigo::Hora2 || despues == Codigo::Segundo ||
            despues == Codigo::Segundo2)
            pieza.codigo = pieza.codigo == Codigo::Mes ? Codigo::Minuto : Codigo::Minuto2;
    }
    return p;
}

const PatronFecha &Analizado(const QString &patron)
{
    thread_local QHash<QString, PatronFecha> cache;
    const auto it = cache.constFind(patron);
    if (it != cache.cend())
        return *it;
    // At 64 patterns the whole map is dropped. The caller uses the returned reference before any
    // other lookup could clear it.
    if (cache.size() >= 64)
        cache.clear();
    return *cache.insert(patron, Analizar(patron));
}

void Numero(QString &salida, int n, int ancho)
{
    // The width is a minimum only: hour 9 under "h" gives "9", and a five-digit year under "yyyy"
    // keeps all five digits.
    salida += QString::number(n).rightJustified(ancho, u'0');
}

QString FormatoFechaHora(QDate fecha, QTime hora, const QString &patron)
{
    const PatronFecha &p = Analizado(patron);
    QString salida;
    salida.reserve(patron.size() + 16);
    const int horas = hora.hour();
    // On the 12-hour clock, hour 0 shows 12, 12 shows 12 and 13 shows 1.
    const int horasReloj = p.doceHoras ? (horas % 12 == 0 ? 12 : horas % 12) : horas;
    for (const Pieza &pieza : p.piezas) {
        switch (pieza.codigo) {
        case Codigo::Texto: salida += pieza.texto; break;
        case Codigo::Dia: Numero(salida, fecha.day(), 1); break;
        case Codigo::Dia2: Numero(salida, fecha.day(), 2); break;
        // dayOfWeek runs 1 to 7 from Monday, hence the minus one.
        case Codigo::DiaCorto: salida += QStringView(DiasCortos[size_t(fecha.dayOfWeek() - 1)]); break;
        case Codigo::DiaNombre: salida += QStringView(Dias[size_t(fecha.dayOfWeek() - 1)]); break;
        case Codigo::Mes: Numero(salida, fecha.month(), 1); break;
        case Codigo::Mes2: Numero(salida, fecha.month(), 2); break;
        case Codigo::MesCorto: salida += QStringView(MesesCortos[size_t(fecha.month() - 1)]); break;
        case Codigo::MesNombre: salida += QStringView(Meses[size_t(fecha.month() - 1)]); break;
        case Codigo::Anio2: Numero(salida, fecha.year() % 100, 2); break;
        case Codigo::Anio4: Numero(salida, fecha.year(), 4); break;
        case Codigo::Hora: Numero(salida, horasReloj, 1); break;
        case Codigo::Hora2: Numero(salida, horasReloj, 2); break;
        case Codigo::Minuto: Numero(salida, hora.minute(), 1); break;
        case Codigo::Minuto2: Numero(salida, hora.minute(), 2); break;
        case Codigo::Segundo: Numero(salida, hora.second(), 1); break;
        case Codigo::Segundo2: Numero(salida, hora.second(), 2); break;
        // Hours 0 to 11 take the morning mark.
        case Codigo::AmPm: salida += horas < 12 ? pieza.texto : pieza.tarde; break;
        }
    }
    return salida;
}

} // namespace

QString Formato(const QDateTime &valor, const QString &patron)
{
    if (!valor.isValid())
        return {};
    return FormatoFechaHora(valor.date(), valor.time(), patron);
}

// A date alone is its midnight, without going through a time zone.
QString Formato(const QDate &valor, const QString &patron)
{
    if (!valor.isValid())
        return {};
    // Midnight means "hh:nn" gives "00:00", and with am/pm the hour shows 12 with the morning
    // mark.
    return FormatoFechaHora(valor, QTime(0, 0), patron);
}
