/*
 * Prints the fulfilment note. It reads the company name, the signed-in user's name, and the sold
 * document's customer, warehouse and date, then writes them into named controls of the
 * "ARSurtimiendoDeMercancia" layout. The caller's rows fill the detail, and the layout opens in a
 * modal viewer. All three overloads end in the seven-argument one; the shorter ones pass an empty
 * branch and warehouse 0, which add no filter to the document look-up. The three reads run in
 * order, and the first failure returns its error before any layout is created.
 */
#include "ImpresionSurtimiento.h"

#include "InformeDocumento.h"
#include "MarcoDocumento.h"
#include "Reporte.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

// What the note prints above its lines.
struct CabeceraSurtimiento {
    QString empresa;
    QString entrego;
    QString cliente;
    QString idCliente;
    QString ciudad;
    QString almacen;
    QString fecha;
};

// A null column gives an empty text.
QString Texto(const Consulta &q, const char *columna)
{
    const QVariant v = q.Valor(QLatin1String(columna));
    return v.isNull() ? QString() : v.toString();
}

// The document's date and time as the note prints it.
QString TextoFecha(const QVariant &valor)
{
    return Formato(ModEstandar::LeerFecha(valor), u"dd/mm/yyyy hh:mm:ss"_s);
}

// The first row's value of a one-column read; empty without a row.
bool LeerTexto(Consulta &q, const char *columna, QString &texto, ErrorBD &error)
{
    // A failed run copies the query's error and returns false. A run without rows still succeeds
    // and leaves texto untouched, so the caller's empty default stands.
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (q.Siguiente())
        texto = Texto(q, columna);
    return true;
}

// Fills the customer, warehouse and date of the header. It fails with a rejection naming the
// document when no row matches.
bool LeerDocumento(const QString &serie, qint32 folio, const QString &concepto, const QString &sucursal,
                   qint32 almacen, CabeceraSurtimiento &c, ErrorBD &error)
{
    // Only the exact text "Ticket" selects tickets; "ticket" or "Ticket " look up an invoice.
    const bool ticket = concepto == u"Ticket"_s;
    const QString rama = sucursal.trimmed();
    // A ticket names its customer by number, an invoice keeps it as text.
    QString sql = ticket ? u"SELECT C.CONTRIBUYENTE, C.ID, C.CIUDAD, T.ALMACEN, T.FECHA FROM TICKET T "
                           u"INNER JOIN CLIENTES C ON T.IDCLIENTE = C.ID WHERE T.FOLIO = ?"_s
                         : u"SELECT C.CONTRIBUYENTE, C.ID, C.CIUDAD, T.ALMACEN, T.FECHA FROM FACTURAS T "
                           u"INNER JOIN CLIENTES C ON TRIM(T.CLIENTE) = CAST(C.ID AS VARCHAR(50)) "
                           u"WHERE T.FOLIO = ? AND T.SERIE = ?"_s;
    // The branch is compared trimmed, and a blank branch adds no condition.
    if (!rama.isEmpty())
        sql += u" AND T.SUCURSAL = ?"_s;
    // The warehouse narrows only tickets, and only when above 0; for an invoice it is ignored.
    if (ticket && almacen > 0)
        sql += u" AND T.ALMACEN = ?"_s;
    // Only the first row is read, so with several matches the lowest branch, then series, wins.
    sql += u" ORDER BY T.SUCURSAL, T.SERIE"_s;
    Consulta q(sql);
    // Values are bound in placeholder order: folio, series (invoices only), branch, warehouse. A
    // condition moved in the text above must move here too.
    q << folio;
    if (!ticket)
        q << serie.trimmed();
    if (!rama.isEmpty())
        q << rama;
    if (ticket && almacen > 0)
        q << almacen;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (!q.Siguiente()) {
        // Series and folio are joined without a space: series "A" and folio 15 give "No existe el
        // documento A15", and a ticket gives "No existe el documento 15".
        error = ErrorBD::Rechazo(u"No existe el documento "_s + (ticket ? QString() : serie.trimmed()) +
                                 QString::number(folio));
        return false;
    }
    c.cliente = Texto(q, "CONTRIBUYENTE");
    c.idCliente = Texto(q, "ID");
    c.ciudad = Texto(q, "CIUDAD");
    c.almacen = Texto(q, "ALMACEN");
    c.fecha = TextoFecha(q.Valor(u"FECHA"_s));
    return true;
}

} // namespace

// Warehouse 0 adds no warehouse condition to a ticket's look-up.
bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                        const QString &concepto, const QString &sucursal, ErrorBD &error)
{
    return ImprimeSurtimiento(consulta, serie, folio, concepto, sucursal, 0, error);
}

bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                        const QString &concepto, const QString &sucursal, qint32 almacen, ErrorBD &error)
{
    CabeceraSurtimiento c;
    // Only the first row of each read is used; a missing user row leaves the deliverer empty.
    Consulta empresa(u"SELECT EMPRESA FROM VARSIS"_s);
    Consulta usuario(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s);
    usuario << ModEstandar::UsuarioSesion;
    // Short-circuit order: the company, then the user, then the document; a failure skips the
    // reads after it.
    if (!LeerTexto(empresa, "EMPRESA", c.empresa, error) || !LeerTexto(usuario, "NOMBRE", c.entrego, error) ||
        !LeerDocumento(serie, folio, concepto, sucursal, almacen, c, error))
        return false;

    const QString formato = u"ARSurtimiendoDeMercancia"_s;
    const std::shared_ptr<InformeDocumento> informe = CrearInforme(formato);
    if (!informe) {
        error = ErrorBD::Rechazo(MensajeSinFormato(formato));
        return false;
    }
    // The detail comes from the caller's rows, not from the document read above.
    informe->DataSource = std::make_shared<OrigenFilas>(consulta);
    // Each text goes to the control of that name. lblNow gets the document's date too, not the
    // time of printing.
    for (const auto &[control, texto] : std::initializer_list<std::pair<QString, QString>>{
             {u"lblEmpresa"_s, c.empresa},
             {u"txtNombreCliente"_s, c.cliente},
             {u"txtIdCliente"_s, c.idCliente},
             {u"txtCiudad"_s, c.ciudad},
             {u"txtAlmacen"_s, c.almacen},
             {u"txtFolio"_s, QString::number(folio)},
             {u"txtSerie"_s, serie},
             {u"txtFecha"_s, c.fecha},
             {u"lblNow"_s, c.fecha},
             {u"txtEntrego"_s, c.entrego},
         })
        PonerTexto(*informe, control, texto);
    // A note is never a cancelled document, and it neither writes a file
    // nor closes by itself: the user prints it from the viewer.
    informe->Watermark = QImage();
    informe->MustStateOpen = true;
    informe->MostrarModal();
    // A failed run was already shown to the user by Informe::Ejecutar; its error is still returned
    // so the caller knows nothing was printed.
    if (informe->ErrorEjecucion().hay()) {
        error = informe->ErrorEjecucion();
        return false;
    }
    return true;
}

// No branch: documents sharing a folio are taken by branch order.
bool ImprimeSurtimiento(const FilasInforme &consulta, const QString &serie, qint32 folio,
                        const QString &concepto, ErrorBD &error)
{
    return ImprimeSurtimiento(consulta, serie, folio, concepto, QString(), error);
}

} // namespace Reporte
