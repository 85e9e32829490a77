#include "TicketsFactura.h"

#include "ListaTickets.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/ArticulosDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/LineaGuardada.h"
#include "doclines/TotalesDocumento.h"
#include "satcatalogs/Mod_Helper_Pagos20Catalogos.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

using namespace FormatoLinea;
using ModEstandar::SinBlancosAlrededor;

const QString ClaveProdServGlobal = u"01010101"_s;
const QString ClaveUnidadGlobal = u"ACT"_s;

struct LineaTicket {
    qint32 folio = 0;
    qint32 partida = 0;
    QString articulo; // as stored: the tax rows name it so
    QString descripcion;
    Decimal cantidad;
    QString unidad;
    Decimal precio;
    Decimal impuesto;
    Decimal descuento;
    Decimal importe;
};

struct ClaveTicket {
    qint32 almacen = 0;
    qint32 folio = 0;
};

// The ticket as it stands now, not as the list was filled: another
// workstation may have invoiced or cancelled it since, and a cash income,
// whatever the sign of its amount, has no goods to bill.
bool SigueAbierto(const ClaveTicket &t, bool &abierto, ErrorBD &error)
{
    Consulta q(u"SELECT 1 FROM TICKET T WHERE T.ALMACEN = ? AND T.FOLIO = ? AND T.CANCELADA = 0 "
               u"AND COALESCE(T.FOLIOREFERENCIA, 0) = 0 AND NOT "_s +
               CondicionIngreso());
    q.Reutilizable() << t.almacen << t.folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    abierto = q.Siguiente();
    return true;
}

// Read whole before anything is written: PostgreSQL drops the rest of a
// result when the connection runs another statement.
bool LeerLineas(const ClaveTicket &t, QList<LineaTicket> &lineas, ErrorBD &error)
{
    Consulta q(u"SELECT FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, PRECIO, IMPUESTO, DESCUENTOART, "
               u"IMPORTE FROM DETTICKET WHERE ALMACEN = ? AND FOLIO = ? ORDER BY PARTIDA"_s);
    q.NumerosExactos().Reutilizable() << t.almacen << t.folio;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    while (q.Siguiente()) {
        LineaTicket l;
        l.folio = q.Valor(0).toInt();
        l.partida = q.Valor(1).toInt();
        l.articulo = q.Valor(2).toString();
        l.descripcion = SinBlancosAlrededor(q.Valor(3).toString());
        l.cantidad = ModEstandar::LeerImporte(q.Valor(4), EscalaLectura);
        l.unidad = SinBlancosAlrededor(q.Valor(5).toString());
        l.precio = ModEstandar::LeerImporte(q.Valor(6), EscalaLectura);
        l.impuesto = ModEstandar::LeerImporte(q.Valor(7), EscalaLectura);
        l.descuento = ModEstandar::LeerImporte(q.Valor(8), EscalaLectura);
        l.importe = ModEstandar::LeerImporte(q.Valor(9), EscalaLectura);
        lineas.append(l);
    }
    return true;
}

// The article's keys as the catalogs know them: a missing product key
// matches no catalog row, a missing unit key looks up the unit named
// "Unidad"; an article no longer in the catalog gets none.
bool ClavesArticulo(const QString &articulo, QString &claveProdServ, QString &claveUnidad, ErrorBD &error)
{
    claveProdServ.clear();
    claveUnidad.clear();
    Consulta q(u"SELECT COALESCE(CLAVEPRODSERV, 'No existe en el catálogo'), COALESCE(CLAVEUNIDAD, 'Unidad') "
               u"FROM ARTICULOS WHERE ARTICULO = ? ORDER BY ID DESC LIMIT 1"_s);
    q.Reutilizable() << SinBlancosAlrededor(articulo);
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (!q.Siguiente())
        return true;
    const QString producto = q.Valor(0).toString();
    const QString unidad = q.Valor(1).toString();
    ErrorBD fallo;
    claveProdServ = Mod_Helper_Pagos20::TraerClaveCatalogo(producto, 3, &fallo);
    if (!fallo.hay())
        claveUnidad = Mod_Helper_Pagos20::TraerClaveCatalogo(unidad, 4, &fallo);
    if (fallo.hay()) {
        error = fallo;
        return false;
    }
    return true;
}

bool PasarLinea(AnfitrionDocumento &factura, const ClaveTicket &t, const LineaTicket &l, ErrorBD &error)
{
    const bool global = ModEstandar::FacturaGlobal == 1;
    QString claveProdServ = ClaveProdServGlobal;
    QString claveUnidad = ClaveUnidadGlobal;
    if (!global && !ClavesArticulo(l.articulo, claveProdServ, claveUnidad, error))
        return false;

    QTableWidget *grid = factura.gridLineas();
    if (ModEstandar::PartidasFactura > 0)
        AgregarRenglon(grid);
    const int r = ++ModEstandar::PartidasFactura;
    const qint32 control = ++ModEstandar::ControlFactura;

    PonerCelda(grid, r, ColLinea::Articulo, global ? QString::number(l.folio) : SinBlancosAlrededor(l.articulo));
    PonerCelda(grid, r, ColLinea::Descripcion, global ? u"Venta"_s : l.descripcion);
    PonerCelda(grid, r, ColLinea::Cantidad, Formato(global ? Decimal(1) : l.cantidad, SeisSinGrupos).trimmed());
    PonerImagen(grid, r, ColLinea::Imagen, factura.imagenArticulo());
    PonerCelda(grid, r, ColLinea::Unidad, global ? QString() : l.unidad);
    PonerCelda(grid, r, ColLinea::Precio, Formato(global ? l.importe : l.precio, SeisSinGrupos).trimmed());
    PonerCelda(grid, r, ColLinea::Impuesto, Formato(l.impuesto, Porcentaje).trimmed());
    // The discount stands apart: the amount is the quantity at the price.
    PonerCelda(grid, r, ColLinea::Descuento, Formato(l.descuento, SeisSinGrupos).trimmed());
    PonerCelda(grid, r, ColLinea::Importe,
               Formato(global ? ImporteLinea(1, l.importe) : ImporteLinea(l.cantidad, l.precio), SeisSinGrupos)
                   .trimmed());
    PonerMarca(grid, r, ColLinea::Marca);
    for (int c = ColLinea::NoPedimento; c < ColLinea::Almacen; ++c)
        PonerCelda(grid, r, c, QString());
    PonerCelda(grid, r, ColLinea::Almacen, QString::number(t.almacen));
    PonerCelda(grid, r, ColLinea::FolioReferencia, QString::number(t.folio));
    PonerCelda(grid, r, ColLinea::ClaveProdServ, claveProdServ);
    PonerCelda(grid, r, ColLinea::ClaveUnidad, claveUnidad);
    PonerCelda(grid, r, ColLinea::Partida, QString::number(control));

    // The ticket's tax rows carry the line's position, so one article on two
    // lines has its own rows on each; the window's count tells how many the
    // copy wrote.
    const qint32 renglonesAntes = ModEstandar::RenglonesImpuestosFactura;
    if (!CopiarImpuestosDocumento(factura.gridImpuestos(), control, l.partida, t.folio, SerieTickets, l.articulo,
                                  &error))
        return false;
    const bool conImpuestos = ModEstandar::RenglonesImpuestosFactura > std::max(renglonesAntes, 0);
    PonerCelda(grid, r, ColLinea::ObjetoImp, conImpuestos ? u"02"_s : u"01"_s);
    ModMSFlexGrid::DocumentoDeTickets = true;
    return true;
}

// What the transfer changes in the invoice window, kept to be put back
// when it fails: the rows it appends and the blank first row an empty grid
// lends, the counters, and the totals.
class EstadoFactura {
public:
    explicit EstadoFactura(AnfitrionDocumento &factura)
        : m_factura(factura)
        , m_partidas(ModEstandar::PartidasFactura)
        , m_control(ModEstandar::ControlFactura)
        , m_folioTemp(ModEstandar::FolioTempFactura)
        , m_renglonesImpuestos(ModEstandar::RenglonesImpuestosFactura)
        , m_deTickets(ModMSFlexGrid::DocumentoDeTickets)
        , m_filasLineas(factura.gridLineas()->rowCount())
        , m_filasImpuestos(factura.gridImpuestos()->rowCount())
    {
        const CajasTotales cajas = factura.cajasTotales();
        for (CajaNumero *caja : Cajas(cajas))
            m_totales.append(caja ? caja->Valor() : Decimal());
        if (cajas.txtImporteLetra)
            m_letra = cajas.txtImporteLetra->text();
    }

    qint32 Partidas() const { return m_partidas; }

    void Restaurar()
    {
        QTableWidget *lineas = m_factura.gridLineas();
        if (m_partidas > 0)
            lineas->setRowCount(m_filasLineas);
        else
            VaciarGrid(lineas);
        ColoreaRenglonesGrid(lineas);
        if (m_renglonesImpuestos > 0)
            m_factura.gridImpuestos()->setRowCount(m_filasImpuestos);
        else
            m_factura.ConfiguraMSFGImpuestos();
        ModEstandar::PartidasFactura = m_partidas;
        ModEstandar::ControlFactura = m_control;
        ModEstandar::FolioTempFactura = m_folioTemp;
        ModEstandar::RenglonesImpuestosFactura = m_renglonesImpuestos;
        ModMSFlexGrid::DocumentoDeTickets = m_deTickets;

        const CajasTotales cajas = m_factura.cajasTotales();
        const QList<CajaNumero *> todas = Cajas(cajas);
        for (qsizetype i = 0; i < todas.size(); ++i)
            if (todas.at(i))
                todas.at(i)->setValor(m_totales.at(i));
        if (cajas.txtImporteLetra)
            cajas.txtImporteLetra->setText(m_letra);
    }

private:
    static QList<CajaNumero *> Cajas(const CajasTotales &c)
    {
        return {c.tdbSubtotal,      c.tdbImpuesto,         c.tdbDescuento,
                c.tdbTotal,         c.tdbRetencionISR,     c.tdbRetencionIVA,
                c.tdbOtrasRetenciones, c.tdbIeps,          c.tdbPorcentajeIva,
                c.TDBTotalImpuestosTraslados, c.TDBTotalImpuestosRetenidos};
    }

    AnfitrionDocumento &m_factura;
    qint32 m_partidas;
    qint32 m_control;
    qint32 m_folioTemp;
    qint32 m_renglonesImpuestos;
    bool m_deTickets;
    int m_filasLineas;
    int m_filasImpuestos;
    QList<Decimal> m_totales;
    QString m_letra;
};

// The marked tickets of the list no invoice took, from its last row up,
// leaving out those whose lines the invoice already holds.
QList<ClaveTicket> TicketsMarcados(const QTableWidget *lista)
{
    QList<ClaveTicket> tickets;
    for (int r = Renglones(lista); r >= 1; --r) {
        if (Celda(lista, r, ColTicket::Marca) != MarcaPuesta || !NumeroCelda(lista, r, ColTicket::FolioRef).EsCero())
            continue;
        ClaveTicket t;
        t.almacen = qint32(NumeroCelda(lista, r, ColTicket::Almacen).Entero().value_or(0));
        t.folio = qint32(NumeroCelda(lista, r, ColTicket::Folio).Entero().value_or(0));
        tickets.append(t);
    }
    return tickets;
}

bool PasarTickets(AnfitrionDocumento &factura, const QList<ClaveTicket> &tickets, ErrorBD &error)
{
    Transaccion transaccion;
    if (!transaccion.Valida()) {
        error = transaccion.Error();
        return false;
    }
    // The invoice's tickets as it stood: the list names each ticket once, so
    // the ones added now need no look.
    QSet<std::pair<qint32, qint32>> enFactura;
    const QTableWidget *grid = factura.gridLineas();
    for (int r = 1; r <= ModEstandar::PartidasFactura; ++r)
        enFactura.insert({qint32(NumeroCelda(grid, r, ColLinea::Almacen).Entero().value_or(0)),
                          qint32(NumeroCelda(grid, r, ColLinea::FolioReferencia).Entero().value_or(0))});
    // Above every number the invoice's lines carry: the lines added now take
    // the next ones in turn.
    ModEstandar::ControlFactura = SiguienteControl(grid, ModEstandar::ControlFactura) - 1;
    bool alguna = false;
    for (const ClaveTicket &t : tickets) {
        if (enFactura.contains({t.almacen, t.folio}))
            continue;
        bool abierto = false;
        if (!SigueAbierto(t, abierto, error))
            return false;
        if (!abierto)
            continue;
        QList<LineaTicket> lineas;
        if (!LeerLineas(t, lineas, error))
            return false;
        for (const LineaTicket &l : std::as_const(lineas)) {
            if (!PasarLinea(factura, t, l, error))
                return false;
            alguna = true;
        }
    }
    if (alguna) {
        ColoreaRenglonesGrid(factura.gridLineas());
        const CajasTotales cajas = factura.cajasTotales();
        ModEstandar::CalcularTotalesDocumento(factura.gridLineas(), ModEstandar::PartidasFactura, cajas,
                                              cajas.txtMoneda);
        if (!ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, ModEstandar::FolioTempFactura, &error))
            return false;
    }
    if (!transaccion.Confirmar()) {
        error = transaccion.Error();
        return false;
    }
    return true;
}

void Reportar(QWidget *ventana, const ErrorBD &error)
{
    ModEstandar::MostrarErrorGeneral(ventana,
                                     u"func Pasar_MSFGTicket_A_MSFGFactura:"_s + QString::number(error.numero()) +
                                         u':' + error.descripcion(),
                                     ErrorManejado::De(error));
}

} // namespace

bool TiketEnMSFacturacion(qint32 almacen, qint32 folio)
{
    AnfitrionDocumento *factura = AnfitrionDe(Origen::Factura);
    if (!factura)
        return false;
    const QTableWidget *grid = factura->gridLineas();
    for (int r = ModEstandar::PartidasFactura; r >= 1; --r)
        if (NumeroCelda(grid, r, ColLinea::Almacen) == Decimal(almacen) &&
            NumeroCelda(grid, r, ColLinea::FolioReferencia) == Decimal(folio))
            return true;
    return false;
}

bool Pasar_MSFGTicket_A_MSFGFactura(QTableWidget *lista)
{
    QWidget *picker = lista ? lista->window() : nullptr;
    const QList<ClaveTicket> tickets = lista ? TicketsMarcados(lista) : QList<ClaveTicket>();
    // Nothing marked addresses no invoice.
    if (tickets.isEmpty())
        return true;

    ErrorBD error;
    AnfitrionDocumento *factura = MostrarFactura(&error);
    if (!factura) {
        Reportar(picker, error);
        return false;
    }
    EstadoFactura antes(*factura);
    // The capture number is taken and committed on its own, before the
    // transaction that writes under it.
    if (ModEstandar::FolioTempFactura <= 0) {
        ModEstandar::FolioTempFactura = NuevoFolioTemporal(Origen::Factura, &error);
        if (ModEstandar::FolioTempFactura == 0) {
            antes.Restaurar();
            Reportar(picker, error);
            return false;
        }
    }
    if (!PasarTickets(*factura, tickets, error)) {
        antes.Restaurar();
        Reportar(picker, error);
        return false;
    }
    // Nothing was left to copy: the window keeps no capture number it
    // never wrote under.
    if (ModEstandar::PartidasFactura == antes.Partidas())
        antes.Restaurar();
    return true;
}

} // namespace ModMSFlexGrid
