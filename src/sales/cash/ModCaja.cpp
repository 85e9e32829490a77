/*
 * Builds the ticket browser's search, reads the printer named in Printers.ini, looks up the till
 * user and that user's permission, and stores an income as a ticket. BuscarTickets grows one
 * condition string and its value list together through AgregarFechas and Agregar, so each value
 * lands in the order of its '?'. GuardarIngreso checks the amount and the concept before any
 * writing. Then, inside Transaccion::EnUna, it takes the ticket folio and has EscribirIngreso
 * write TICKET, DETTICKET, MOVTOS, the concept's folio and DETAMOVTOS in that order. A step that
 * fails makes the lambda return false, and the folio is returned only after a commit.
 */
#include "ModCaja.h"

#include "core/base/ModStringConverter.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "output/PuertoImpresora.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/ModVentaMostradorFolios.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace ModCaja {

namespace {

// The ticket's money columns keep four decimals.
constexpr int EscalaImporte = 4;
// Bound wherever a text column is written empty, so that the column gets '' rather than NULL.
const QString Vacio = u""_s;
// The series of every ticket and detail line written here, and the CPTOREF of the income's
// movement.
const QString SerieTicket = u"A"_s;

// A text column takes '' for an empty box: the drivers bind a null QString
// as NULL.
QString Texto(const QString &texto)
{
    // Only a null string is replaced. An empty but non-null string is passed on as it is, and so
    // is any text.
    return texto.isNull() ? Vacio : texto;
}

// Drops only trailing U+0020 spaces and keeps leading ones, matching RTRIM on the stored side. For
// example " A  " becomes " A", and a series of blanks alone becomes "".
QString SinBlancosAlFinal(const QString &texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == u' ')
        --fin;
    return texto.left(fin);
}

// The stored series as the old server compared it: trailing blanks and
// letter case aside, leading blanks counting.
const QString CondicionSerie = u"UPPER(RTRIM(T.SERIE)) = UPPER(?)"_s;
// The whole last day: up to the first moment of the next.
const QString CondicionFechas = u"T.FECHA >= ? AND T.FECHA < ?"_s;

// Assigns the condition instead of appending to it, so it has to be the first term added; both
// branches of BuscarTickets call it first. With hasta set to day D, the upper bound is D+1 at
// 00:00, so every time of D is included.
void AgregarFechas(BusquedaTickets &b, const CriteriosTickets &c)
{
    b.condicion = CondicionFechas;
    b.valores << QDateTime(c.desde, QTime(0, 0)) << QDateTime(c.hasta.addDays(1), QTime(0, 0));
}

// " AND " goes in only when a term already exists. Pushing the value in the same call keeps
// valores aligned with the placeholders.
void Agregar(BusquedaTickets &b, const QString &condicion, const QVariant &valor)
{
    b.condicion += (b.condicion.isEmpty() ? QString() : u" AND "_s) + condicion;
    b.valores << valor;
}

} // namespace

// An empty box becomes 0 and so searches any folio. A negative value yields none, and
// BuscarTickets then adds nothing for it.
std::optional<qint64> FolioBuscado(const CriteriosTickets &c)
{
    const Decimal folio = c.folio.value_or(Decimal(0));
    return folio.Negativo() ? std::nullopt : folio.Entero();
}

// When a customer is named, the terms are added in this order: dates, trimmed series, customer.
// Without one: dates, folio, series with only its trailing blanks removed. The last check turns an
// empty condition into MensajeSeleccione.
BusquedaTickets BuscarTickets(const CriteriosTickets &c)
{
    BusquedaTickets b;
    if (c.hayCliente) {
        // A name that selects no entry has no customer to search by.
        if (c.idCliente) {
            if (c.porFecha)
                AgregarFechas(b, c);
            // The customer search trims the series at both ends, whereas the folio search below
            // trims only the end.
            const QString serie = c.serie.trimmed();
            if (!serie.isEmpty())
                Agregar(b, CondicionSerie, serie);
            Agregar(b, u"T.IDCLIENTE = ?"_s, *c.idCliente);
        }
    } else {
        const bool haySerie = !c.serie.isEmpty();
        const std::optional<qint64> folio = FolioBuscado(c);
        if (folio) {
            if (c.porFecha)
                AgregarFechas(b, c);
            if (*folio > 0)
                Agregar(b, u"T.FOLIO = ?"_s, *folio);
            if (haySerie)
                Agregar(b, CondicionSerie, SinBlancosAlFinal(c.serie));
            // This case is folio 0, no series and no dates. It gets MensajeSinCriterio here and
            // MensajeSeleccione below, so two messages are shown.
            if (b.condicion.isEmpty())
                b.mensajes << MensajeSinCriterio;
        }
    }
    // Also reached when the customer text picks no entry, or when the folio is negative.
    if (b.condicion.isEmpty())
        b.mensajes << MensajeSeleccione;
    return b;
}

// A stateless decoder reports any malformed sequence through hasError, and then the whole content
// is decoded again by the ANSI converter. Each matching line overwrites nombre, so the last one
// wins. For example, "PRINTER1=Caja\r\n" yields "Caja".
QString ImpresoraDeArchivo(const QByteArray &contenido)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(contenido);
    if (utf8.hasError())
        texto = ModStringConverter::ConvertirDesdeAnsi(contenido);
    const QString clave = u"PRINTER1="_s;
    QString nombre;
    for (QString linea : texto.split(u'\n')) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        if (linea.startsWith(clave))
            nombre = linea.mid(clave.size());
    }
    return nombre;
}

QString LeerArchivoImpresoras()
{
    QFile archivo(QDir(ModEstandar::CarpetaDatos()).filePath(u"Printers.ini"_s));
    // A missing or unreadable file gives an empty name, which EstablecerImpresora turns down.
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return ImpresoraDeArchivo(archivo.readAll());
}

bool EstablecerImpresora(const QString &nombre)
{
    PuertoImpresora &puerto = PuertoImpresora::Actual();
    // The empty check comes first, so an empty name never reaches the list of installed printers.
    if (nombre.isEmpty() || !puerto.Impresoras().contains(nombre, Qt::CaseSensitive))
        return false;
    puerto.EstablecerImpresoraActual(nombre);
    return true;
}

std::optional<UsuarioCaja> LeerUsuarioCaja(const QString &login, ErrorBD *error)
{
    // Cleared first, so that an empty error together with no result means the login has no row.
    Anotar(error, {});
    // USUARIOS.ALMACEN is a number, ALMACENES.ALMACEN its text.
    Consulta q(u"SELECT U.ALMACEN, U.NOMBRE, COALESCE(A.SUCURSAL, '') FROM USUARIOS U "
               u"LEFT JOIN ALMACENES A ON A.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5)) "
               u"LEFT JOIN SUCURSALES S ON S.SUCURSAL = A.SUCURSAL WHERE U.LOGIN = ?"_s);
    q << login;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    if (!q.Siguiente())
        return std::nullopt;
    UsuarioCaja u;
    // A NULL warehouse stays a null string, while a set one is trimmed text.
    u.almacen = q.Valor(0).isNull() ? QString() : q.Valor(0).toString().trimmed();
    u.nombre = q.Valor(1).toString().trimmed();
    u.sucursal = q.Valor(2).toString().trimmed();
    return u;
}

bool PermisoCaja(const QString &login, ErrorBD *error)
{
    Anotar(error, {});
    Consulta q(u"SELECT PCAJA FROM USUARIOS WHERE LOGIN = ?"_s);
    q << login;
    if (!q.Ejecutar())
        return q.Fallo(error);
    // A missing row, a NULL PCAJA or any value other than 1 gives false with the error still
    // empty.
    return q.Siguiente() && !q.Valor(0).isNull() && q.Valor(0).toInt() == 1;
}

namespace {

// Binds TICKET's 26 values in the order of its column list. PAGO1–3 get 0 and PAGO4 gets the
// negated amount, which also goes into IMPORTE. For example, an income of 150 stores −150 in both.
bool EscribirIngreso(const Ingreso &i, qint32 folio, const Decimal &negado, const QDateTime &ahora,
                     ErrorBD &error)
{
    using ModEstandar::ValorSql;
    Consulta ticket(Sentencias::Insertar(
        u"TICKET"_s,
        {u"CANCELADA"_s, u"SUCURSAL"_s, u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"IDCLIENTE"_s, u"FECHA"_s,
         u"PAGO1"_s, u"PAGO2"_s, u"PAGO3"_s, u"PAGO4"_s, u"DESCPAGO1"_s, u"DESCPAGO2"_s, u"DESCPAGO3"_s,
         u"DESCPAGO4"_s, u"IMPORTE"_s, u"CAMBIO"_s, u"MONEDA"_s, u"TIPOCAMBIO"_s, u"NUMCTAPAGO"_s,
         u"FOLIOREFERENCIA"_s, u"SERIEREFERENCIA"_s, u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s}));
    ticket << 0 << Texto(i.sucursal) << i.almacen << folio << SerieTicket << i.idCliente << ahora
           << ValorSql(Decimal()) << ValorSql(Decimal()) << ValorSql(Decimal()) << ValorSql(negado);
    // The array's three captions fill DESCPAGO1–3 in order, and the income's description then
    // fills DESCPAGO4.
    for (const QString &descripcion : i.descripcionesPago)
        ticket << Texto(descripcion);
    ticket << Texto(i.descripcion) << ValorSql(negado) << ValorSql(i.cambio.Redondear(EscalaImporte))
           << Texto(i.moneda) << ValorSql(i.tipoCambio.Redondear(EscalaImporte)) << Texto(i.numCtaPago) << 0
           << Vacio << u"A"_s << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
    if (!ticket.Ejecutar())
        return ticket.Fallo(&error);

    Consulta linea(Sentencias::Insertar(
        u"DETTICKET"_s, {u"ALMACEN"_s, u"FOLIO"_s, u"SERIE"_s, u"PARTIDA"_s, u"ARTICULO"_s, u"DESCRIPCION"_s,
                         u"CANTIDAD"_s, u"UNIDAD"_s, u"PRECIO"_s, u"IMPUESTO"_s, u"DESCUENTOART"_s, u"IMPORTE"_s,
                         u"QUE"_s, u"QUIEN"_s, u"CUANDO"_s, u"DONDE"_s}));
    // The single line is partida 1 with quantity 1 and an empty article. Both price and amount
    // hold the negated amount.
    linea << i.almacen << folio << SerieTicket << 1 << Vacio << Texto(i.descripcion.trimmed()) << 1
          << ModMSFlexGrid::UnidadIngreso << ValorSql(negado) << 0 << 0 << ValorSql(negado) << u"A"_s
          << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
    if (!linea.Ejecutar())
        return linea.Fallo(&error);

    // The concept's row after the tickets', as every save takes them.
    ErrorBD errorFolio;
    // The concept is read into a separate error, which is copied only when it is set. A number of
    // 0 or less means the concept has no row.
    const qint64 movimiento = Zorvat::TraerFolioConcepto(ConceptoIngreso, &errorFolio);
    if (errorFolio.hay()) {
        error = errorFolio;
        return false;
    }
    if (movimiento <= 0) {
        error = ErrorBD::Rechazo(u"El concepto "_s + ConceptoIngreso + u" no se encuentra registrado"_s);
        return false;
    }
    const QString almacen = QString::number(i.almacen);
    Consulta encabezado(Sentencias::Insertar(u"MOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s,
                                                           u"CPTOREF"_s, u"REFERENCIA"_s, u"FECHA"_s,
                                                           u"OBSERVACIONES"_s, u"QUIEN"_s}));
    // CPTOREF "A" and REFERENCIA set to the ticket folio tie the movement to its ticket.
    encabezado << almacen << ConceptoIngreso << movimiento << SerieTicket << folio << ahora << Vacio
               << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar())
        return encabezado.Fallo(&error);
    // The concept's folio is stored after the header, within the same transaction.
    if (!Zorvat::GuardarFolioConcepto(ConceptoIngreso, movimiento, &error))
        return false;
    // The income's name stands where an article would, as typed.
    Consulta detalle(Sentencias::Insertar(u"DETAMOVTOS"_s, {u"ALMACEN"_s, u"CONCEPTO"_s, u"MOVIMIENTO"_s,
                                                             u"PARTIDA"_s, u"ARTICULO"_s, u"CANTIDAD"_s,
                                                             u"COSTO"_s}));
    detalle << almacen << ConceptoIngreso << movimiento << 1 << Texto(i.descripcion) << 1 << 0;
    return detalle.Ejecutar() || detalle.Fallo(&error);
}

} // namespace

qint32 GuardarIngreso(const Ingreso &ingreso, ErrorBD &error)
{
    error = {};
    // An amount that cannot be read is refused before the sign check, which compares with
    // Decimal().
    if (!ingreso.importe.Valido()) {
        error = ErrorBD::Rechazo(u"El importe del ingreso no es válido"_s);
        return 0;
    }
    // Stored negated, an amount below zero would become a sale's ticket
    // and one of zero a ticket of nothing.
    if (!(ingreso.importe > Decimal())) {
        error = ErrorBD::Rechazo(MensajeIngresoNoPositivo);
        return 0;
    }
    // Checked before the save begins, so that nothing inside it waits for
    // the user's answer.
    const QString concepto = Zorvat::ConceptoNoRegistrado(ConceptoIngreso, &error);
    if (error.hay())
        return 0;
    if (!concepto.isEmpty()) {
        error = ErrorBD::Rechazo(concepto);
        return 0;
    }
    // Negated and kept to four decimals, matching the ticket's money columns. For example, 150
    // becomes −150.
    const Decimal negado = (Decimal() - ingreso.importe).Redondear(EscalaImporte);
    qint32 folio = 0;
    // Writes into the outer folio so the caller can return it. A folio of 0 or less stops the
    // write. The server time is taken once, so FECHA and CUANDO carry the same moment.
    const auto escribir = [&](ErrorBD &e) {
        folio = ModVentaMostrador::TraeFolioTicket(&e);
        const QSqlDatabase db = ModEstandar::ConexionPrincipal();
        return folio > 0 && EscribirIngreso(ingreso, folio, negado, Dialecto::De(db).HoraServidor(db), e);
    };
    // On failure 0 is returned even when the lambda had already set a folio.
    if (!Transaccion::EnUna(escribir, error))
        return 0;
    ModEstandar::TicketCobrado = true;
    return folio;
}

} // namespace ModCaja
