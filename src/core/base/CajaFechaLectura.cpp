// How a date box reads the text the user typed.
#include "CajaFecha.h"

#include "Formato.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

enum class Parte { Dia, Mes, Anio };

// The parts of the date a display format shows, in its order.
QList<Parte> Partes(const QString &formato)
{
    QList<Parte> partes;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        // Text between single quotes is literal in a display format and shows no part; an unclosed
        // quote hides the rest of the format.
        if (c == u'\'') {
            const qsizetype fin = formato.indexOf(u'\'', i + 1);
            i = fin < 0 ? formato.size() : fin + 1;
            continue;
        }
        qsizetype fin = i + 1;
        // A run of one letter is one part whatever its length. So "dd/MMM/yyyy" gives day, month
        // and year, and "yy" counts as a year just like "yyyy".
        while (fin < formato.size() && formato.at(fin) == c)
            ++fin;
        // "ddd" and "dddd" are the weekday's name, which says nothing a
        // date needs.
        if (c == u'd' && fin - i <= 2)
            partes << Parte::Dia;
        else if (c == u'M')
            partes << Parte::Mes;
        else if (c == u'y')
            partes << Parte::Anio;
        i = fin;
    }
    return partes;
}

bool EsCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool EsSeparador(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.' || c == u',' || c.isSpace();
}

// A run of digits or of letters of the typed text.
struct Pieza {
    QString texto;
    bool cifras;
};

// The runs of the text; nothing when it holds a character no date is
// written with.
std::optional<QList<Pieza>> Piezas(const QString &texto)
{
    QList<Pieza> piezas;
    for (qsizetype i = 0; i < texto.size();) {
        const QChar c = texto.at(i);
        if (EsSeparador(c)) {
            ++i;
            continue;
        }
        // Any character that is neither a separator, a digit nor a letter makes the whole text no
        // date, before any part is read.
        if (!EsCifra(c) && !c.isLetter())
            return std::nullopt;
        const bool cifras = EsCifra(c);
        qsizetype fin = i + 1;
        // A run ends where digits meet letters even without a separator: "01dic26" gives "01",
        // "dic" and "26".
        while (fin < texto.size() && (cifras ? EsCifra(texto.at(fin)) : texto.at(fin).isLetter()))
            ++fin;
        piezas.push_back({texto.mid(i, fin - i), cifras});
        i = fin;
    }
    return piezas;
}

// The month a name stands for: its Spanish name or abbreviation, as the
// printouts write it, or its name in the box's language.
std::optional<int> MesDeNombre(const QString &nombre, const QLocale &idioma)
{
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate dia(2000, mes, 1);
        const QStringList nombres{Formato(dia, u"mmm"_s),
                                  Formato(dia, u"mmmm"_s),
                                  idioma.monthName(mes, QLocale::ShortFormat),
                                  idioma.monthName(mes, QLocale::LongFormat),
                                  idioma.standaloneMonthName(mes, QLocale::ShortFormat),
                                  idioma.standaloneMonthName(mes, QLocale::LongFormat)};
        for (QString conocido : nombres) {
            // Typed pieces never hold a dot, since a dot is a separator. The known names lose
            // their trailing dots so that an abbreviation typed as "dic." still matches.
            while (conocido.endsWith(u'.'))
                conocido.chop(1);
            if (!conocido.isEmpty() && conocido.compare(nombre, Qt::CaseInsensitive) == 0)
                return mes;
        }
    }
    return std::nullopt;
}

// "el día, el mes y el año, por ejemplo 01/05/2026", after the box's format.
QString Pedido(const QList<Parte> &partes, const QString &formato, const QLocale &idioma)
{
    QStringList nombres;
    for (Parte parte : partes)
        nombres << (parte == Parte::Dia ? u"el día"_s : parte == Parte::Mes ? u"el mes"_s : u"el año"_s);
    // partes is never empty here, because Leer returns before calling this for a format without
    // parts; three parts give "el día, el mes y el año".
    QString lista = nombres.constLast();
    if (nombres.size() > 1)
        lista = QStringList(nombres.begin(), nombres.end() - 1).join(u", "_s) + u" y "_s + lista;
    return lista + u", por ejemplo "_s + idioma.toString(QDate(2026, 5, 1), formato);
}

int Entero(const QString &cifras)
{
    // Every caller passes at most four digits, so the value always fits an int.
    return cifras.toInt();
}

} // namespace

CajaFecha::Lectura CajaFecha::Leer(const QString &texto, const QString &formato, const QDate &base,
                                   const QLocale &idioma, const QDate &minimo, const QDate &maximo)
{
    const QList<Parte> partes = Partes(formato);
    // A format with no day, month or year reads any text, the empty one included, as the base
    // date.
    if (partes.isEmpty())
        return {base, {}};
    const bool soloAnio = partes == QList<Parte>{Parte::Anio};
    const QString pedido = u"escriba "_s + Pedido(partes, formato, idioma) + u'.';
    // Leading and trailing blanks are dropped both before reading and in the messages.
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return {std::nullopt, (soloAnio ? u"Falta el año: "_s : u"Falta la fecha: "_s) + pedido};
    const QString noEs = u'"' + limpio + (soloAnio ? u"\" no es un año: "_s : u"\" no es una fecha: "_s);
    const Lectura ninguna{std::nullopt, noEs + pedido};

    const std::optional<QList<Pieza>> piezas = Piezas(limpio);
    if (!piezas)
        return ninguna;
    const bool conAnio = partes.contains(Parte::Anio);
    int dia = 0;
    int mes = 0;
    int anio = 0;
    bool anioCorto = false;
    // A lone digit run is split by position only when the format has two or more parts. A year
    // box's "2026" goes through the per-part path below.
    if (piezas->size() == 1 && piezas->constFirst().cifras && partes.size() > 1) {
        // The digits alone: two for the day and for the month, four or two
        // for the year.
        const QString &cifras = piezas->constFirst().texto;
        // For "dd/MM/yy", fijas is 4, so "010526" leaves 2 year digits and "01052026" leaves 4. A
        // format without a year needs exactly two digits for each part.
        const qsizetype fijas = 2 * (partes.size() - (conAnio ? 1 : 0));
        const qsizetype delAnio = cifras.size() - fijas;
        if (conAnio ? delAnio != 4 && delAnio != 2 : delAnio != 0)
            return ninguna;
        qsizetype desde = 0;
        for (Parte parte : partes) {
            const qsizetype largo = parte == Parte::Anio ? delAnio : 2;
            const int valor = Entero(cifras.mid(desde, largo));
            desde += largo;
            if (parte == Parte::Dia)
                dia = valor;
            else if (parte == Parte::Mes)
                mes = valor;
            else {
                anio = valor;
                anioCorto = largo == 2;
            }
        }
    } else {
        // Each piece stands for the part in the same position, so "1 5" against day, month and
        // year is refused rather than guessed.
        if (piezas->size() != partes.size())
            return ninguna;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            const Pieza &pieza = piezas->at(i);
            switch (partes.at(i)) {
            case Parte::Dia:
                if (!pieza.cifras || pieza.texto.size() > 2)
                    return ninguna;
                dia = Entero(pieza.texto);
                break;
            case Parte::Mes:
                if (pieza.cifras) {
                    if (pieza.texto.size() > 2)
                        return ninguna;
                    mes = Entero(pieza.texto);
                } else if (const std::optional<int> nombrado = MesDeNombre(pieza.texto, idioma)) {
                    mes = *nombrado;
                } else {
                    // An unknown month name gets a message that quotes it, instead of the general
                    // one.
                    return {std::nullopt, noEs + u'"' + pieza.texto + u"\" no es un mes."_s};
                }
                break;
            case Parte::Anio:
                if (!pieza.cifras || (pieza.texto.size() != 2 && pieza.texto.size() != 4))
                    return ninguna;
                anio = Entero(pieza.texto);
                anioCorto = pieza.texto.size() == 2;
                break;
            }
        }
    }

    // A two-digit year is one of this century.
    if (anioCorto)
        anio += 2000;
    // An invalid base falls back to 1 January 2000 for the parts the format does not show.
    const QDate dada = base.isValid() ? base : QDate(2000, 1, 1);
    if (!conAnio)
        anio = dada.year();
    // In a year box with base 31/03/2025, typing "2024" keeps month 3.
    if (!partes.contains(Parte::Mes))
        mes = dada.month();
    // Only a four-digit "0000" reaches this check, since "00" has already become 2000 above.
    if (anio == 0)
        return {std::nullopt, noEs + u"no hay año 0."_s};
    if (mes < 1 || mes > 12)
        return {std::nullopt, noEs + u"no hay mes "_s + QString::number(mes) + u'.'};
    const int diasDelMes = QDate(anio, mes, 1).daysInMonth();
    // Without a day part, the base's day is clamped to the month: base 31/01/2024 and "02/2024" in
    // MM/yyyy read as 29/02/2024.
    if (!partes.contains(Parte::Dia))
        dia = qMin(dada.day(), diasDelMes);
    // Catches days such as 31 in February (typed "31/02/2026"), with a message that names the
    // month and year.
    if (dia < 1 || dia > diasDelMes)
        return {std::nullopt, noEs + Formato(QDate(anio, mes, 1), u"mmmm"_s) + u" de "_s +
                                  QString::number(anio) + u" no tiene día "_s + QString::number(dia) + u'.'};
    const QDate fecha(anio, mes, dia);
    // An invalid bound leaves that side open, so with both invalid every valid date passes.
    if ((minimo.isValid() && fecha < minimo) || (maximo.isValid() && fecha > maximo))
        return {std::nullopt, u'"' + limpio + u"\" está fuera de las fechas que admite la caja: del "_s +
                                  idioma.toString(minimo, formato) + u" al "_s +
                                  idioma.toString(maximo, formato) + u'.'};
    return {fecha, {}};
}
