/*
 * Lays out a sale receipt as text lines for narrow paper. ComponerTicket appends the header, the
 * item lines and the totals to one list in that order. The promissory note follows only when the
 * ticket asks for it, and a closing line ends the list. Long names, addresses and places are
 * wrapped by fixed widths, and the labels' padding depends on how long the plain number text is.
 * TextoSimple, ImporteTicket, Derecha12 and Centrado do the number formatting and the alignment.
 */
#include "ComposicionTicket.h"

#include "core/base/Formato.h"

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

// This is the width of the dash rule and of each wrapped piece of a long trade name.
constexpr int Columnas = 32;
const QString Raya = QString(Columnas, u'-');

QString Blancos(int n)
{
    return QString(n, u' ');
}

// Consecutive pieces of 'ancho' characters.
QStringList Trozos(const QString &texto, int ancho)
{
    QStringList trozos;
    for (qsizetype i = 0; i < texto.size(); i += ancho)
        trozos << texto.mid(i, ancho);
    return trozos;
}

// A dash rule followed by an empty line.
void Regla(QStringList &lineas)
{
    lineas << Raya << QString();
}

void Encabezado(const TicketImpreso &t, QStringList &lineas)
{
    // A trade name that is not the legal name gets the 32 columns after
    // the first line's margin.
    constexpr int EnPrimera = Columnas - 12;
    // EnPrimera is 20. A 45-character trade name that differs from the legal name prints 12 blanks
    // plus 20 characters, then the other 25 on the next line.
    if (t.empresa != t.contribuyente && t.empresa.size() > 30) {
        lineas << Blancos(12) + t.empresa.left(EnPrimera);
        lineas << Trozos(t.empresa.mid(EnPrimera), Columnas);
    } else {
        lineas << Blancos(12) + t.empresa;
    }
    lineas << Centrado(u"RFC: "_s + t.rfc, 30);
    // An address longer than 25 characters is cut into 23-character pieces, each indented by 4.
    // For example, 50 characters give pieces of 23, 23 and 4.
    if (t.direccion.size() > 25) {
        for (const QString &trozo : Trozos(t.direccion, 23))
            lineas << Blancos(4) + trozo;
    } else if (!t.direccion.isEmpty()) {
        lineas << Blancos(4) + t.direccion;
    }

    // "COL. " is added unless the neighborhood already starts with "COL.".
    const QString colonia = t.colonia.startsWith(u"COL."_s) ? t.colonia : u"COL. "_s + t.colonia;
    // The sum leaves out the joining space. Beyond 40, the text is cut into 40-character pieces,
    // and a piece with exactly 11 characters left gets 20 blanks. For example, 51 characters give
    // one piece with 5 blanks and one of 11 with 20.
    if (colonia.size() + t.ciudad.size() <= 40) {
        lineas << Blancos(5) + colonia + u' ' + t.ciudad;
    } else {
        const QString lugar = colonia + u' ' + t.ciudad;
        for (qsizetype i = 0; i < lugar.size(); i += 40)
            lineas << Blancos(lugar.size() - i == 11 ? 20 : 5) + lugar.mid(i, 40);
    }
    lineas << Centrado(u" C.P. "_s + t.cp, 30);
    lineas << Centrado(u" TEL:("_s + t.lada + u") "_s + t.telefono, 25);
    lineas << QString();
    lineas << u"LUGAR: "_s + t.ciudadSucursal;
    lineas << Blancos(7) + t.estadoSucursal;
    lineas << u"FECHA: "_s + Formato(t.fecha, u"dd/mmm/yyyy"_s) + u' ' + Formato(t.fecha, u"hh:mm:ss"_s);
    lineas << u"RECIBO DE CAJA: "_s + QString::number(t.folio);
    // The customer's name is printed when there is one; otherwise the customer's ID is printed.
    lineas << u"CLIENTE: "_s + (t.hayCliente ? t.cliente : t.idCliente).trimmed();
    lineas << u"ALMACEN: "_s + QString::number(t.almacen);
    lineas << QString();
    lineas << Blancos(2) + u"PAGO EN UNA SOLA EXHIBICIÓN"_s;
    Regla(lineas);
    lineas << u"CANT. DESCRIPCION"_s;
    lineas << Blancos(15) + u"PRECIO"_s + Blancos(3) + u"IMPORTE"_s;
    Regla(lineas);
}

void Partidas(const TicketImpreso &t, QStringList &lineas)
{
    for (const LineaTicketImpreso &l : t.lineas) {
        // A line break in a description would break the paper's columns.
        QString descripcion = l.descripcion.left(30);
        descripcion.replace(u'\r', u' ').replace(u'\n', u' ');
        lineas << u' ' + TextoSimple(l.cantidad) + Blancos(2) + descripcion;
        // The indent is measured from the plain price and amount, but the values printed are the
        // ones with taxes. For example, "125.5" plus "251" make 8 characters, which gives an
        // indent of 6.
        const int sangria = TextoSimple(l.precio).size() + TextoSimple(l.importe).size() >= 8 ? 6 : 8;
        lineas << Blancos(sangria) + Derecha12(ImporteTicket(l.precioConImpuestos)) + u' ' +
                      Derecha12(ImporteTicket(l.importeConImpuestos));
    }
}

void Totales(const TicketImpreso &t, QStringList &lineas)
{
    Regla(lineas);
    // The total label is padded with 14 blanks when the plain total has 4 or more characters (1250
    // does), and with 10 otherwise. The change label uses 3 or 10 in the same way.
    const QString total =
        TextoSimple(t.total).size() >= 4 ? u"TOTAL:"_s + Blancos(14) : u"TOTAL:"_s + Blancos(10);
    lineas << total + Derecha12(ImporteTicket(t.total));
    lineas << u"EFECTIVO:"_s + Blancos(11) + Derecha12(ImporteTicket(t.pago1));
    Regla(lineas);
    const QString cambio =
        TextoSimple(t.cambio).size() >= 4 ? u"SU CAMBIO:"_s + Blancos(3) : u"SU CAMBIO:"_s + Blancos(10);
    lineas << cambio + Derecha12(ImporteTicket(t.cambio));
    lineas << QString();
}

// The promissory note names the legal name as payee and gives the interest rate with its term. It
// ends with a signature line between two rules.
void Pagare(const TicketImpreso &t, QStringList &lineas)
{
    Regla(lineas);
    lineas << u"DEBEMOS Y PAGAREMOS INCONDICIONALMENTE A LA"_s;
    lineas << u"ORDEN DE:"_s + t.contribuyente;
    lineas << u"EL IMPORTE DE ESTE DOCUMENTO VALOR RECIBIDO"_s;
    lineas << u"A NUESTRA ENTERA SATISFACCION."_s;
    lineas << u"EN CASO DE NO PAGAR A SU VENCIMIENTO,"_s;
    lineas << u"ÉSTE PAGARE CAUSARA INTERESES MORATORIOS A "_s;
    lineas << u"RAZON DE:"_s + TextoSimple(t.interes) + u"% "_s + t.plazo;
    lineas << u"PAGADEROS JUNTO CON EL PRINCIPAL."_s;
    lineas << QString() << QString();
    Regla(lineas);
    lineas << Blancos(8) + u"FIRMA AUTORIZADA"_s + Blancos(8);
    Regla(lineas);
}

} // namespace

// This plain text is used both to print quantities and to measure widths for padding.
QString TextoSimple(const Decimal &valor)
{
    return valor.Normalizado().Texto();
}

QString ImporteTicket(const Decimal &valor)
{
    return Formato(valor, u"$#,###,##0.00"_s);
}

QString Derecha12(const QString &texto)
{
    return texto.rightJustified(12, u' ');
}

// The text is padded on the left by half the leftover space and is never cut. For example, 20
// characters in a width of 30 get 5 blanks.
QString Centrado(const QString &texto, int ancho)
{
    return Blancos(qMax(0, int(ancho - texto.size()) / 2)) + texto;
}

// The closing line is added after the note, so it is always the last line before the final empty
// one.
QStringList ComponerTicket(const TicketImpreso &ticket)
{
    QStringList lineas;
    Encabezado(ticket, lineas);
    Partidas(ticket, lineas);
    Totales(ticket, lineas);
    if (ticket.pagare)
        Pagare(ticket, lineas);
    lineas << Blancos(2) + u"-- GRACIAS POR SU COMPRA --"_s;
    lineas << QString();
    return lineas;
}

} // namespace ModMSFlexGrid
