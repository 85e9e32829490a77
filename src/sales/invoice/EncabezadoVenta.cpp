/*
 * Builds the header strip of a sales document window and fills it for the session's user. The
 * constructor places the title, the document-kind combo, the branch, warehouse and seller boxes,
 * the issuer's fiscal boxes, the printout option boxes and the command buttons. CargarUsuario then
 * fills those boxes, along with the customer combos, the promissory-note box and the credit-term
 * box that `destino` points to. Those controls, tdbPlazo included, must already be built when
 * CargarUsuario runs. A failed query is reported through `m_reportar` under "TraeSucursales" and
 * ends the load with false; a missing row only shows a message.
 */
#include "EncabezadoVenta.h"

#include "ControlesVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "satcatalogs/LlenadoCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

// Each builder takes the next tab index, so the order of these calls is the window's tab order for
// the header.
EncabezadoVenta::EncabezadoVenta(QWidget *ventana, Miembro miembro, Reporte reportar)
    : QObject(ventana), m_miembro(std::move(miembro)), m_reportar(std::move(reportar))
{
    QWidget *v = ventana;
    lbltitulos = Controles::Etiqueta(v, "lbltitulos", m_miembro.titulo, RectTwips(120, 60, 6600, 360),
                                     {Controles::AzulMarino, Controles::LetraTitulo(v)});
    cmbDocumento = Combo(v, "cmbDocumento", RectTwips(7200, 480, 1740, 315), false);
    cmbDocumento->addItems(m_miembro.documentos);
    // No kind is chosen at first, so the window's reaction to the kind waits for a real pick.
    cmbDocumento->setCurrentIndex(-1);
    cmbDocumento->setToolTip(m_miembro.ayudaDocumento);
    Etiqueta(v, u"Sucursal:"_s, 9000, 120, 1400);
    cmbSucursal = Combo(v, "cmbSucursal", RectTwips(9000, 480, 1400, 315), false);
    Etiqueta(v, u"Almacén:"_s, 10500, 120, 1200);
    CmbAlmacen = Combo(v, "CmbAlmacen", RectTwips(10500, 480, 1200, 315), false);
    Etiqueta(v, u"Vendedor:"_s, 11800, 120, 2400);
    TxtVendedor = Texto(v, "TxtVendedor", RectTwips(11800, 480, 2400, 315));
    Etiqueta(v, u"Ingreso por:"_s, 120, 1140, 1100);
    txtIngresoPor = Texto(v, "txtIngresoPor", RectTwips(1260, 1140, 1500, 315));
    txtIngresoPor->setText(m_miembro.ingresoPor);
    txtIngresoPor->setProperty(ModEstandar::PropiedadTag, u"Ingresopor"_s);
    Etiqueta(v, u"Régimen:"_s, 2880, 1140, 900);
    txtRegimen = Texto(v, "txtRegimen", RectTwips(3780, 1140, 3000, 315));
    txtRegimen->setReadOnly(true);
    Etiqueta(v, u"Lugar Exp.:"_s, 6900, 1140, 1000);
    txtLugarExpedicion = Texto(v, "txtLugarExpedicion", RectTwips(7920, 1140, 900, 315));
    txtLugarExpedicion->setReadOnly(true);
    chkGarantia = Casilla(v, "chkGarantia", u"Garantía"_s, RectTwips(9000, 1140, 1100, 300));
    chkServicio = Casilla(v, "chkServicio", u"Servicio"_s, RectTwips(10140, 1140, 1100, 300));
    chkPromocion = Casilla(v, "chkPromocion", u"Promoción"_s, RectTwips(11280, 1140, 1200, 300));
    chkCupon = Casilla(v, "chkCupon", u"Cupón"_s, RectTwips(12520, 1140, 900, 300));
    chkImpuestoPartida =
        Casilla(v, "chkImpuestoPartida", u"Imp. por partida"_s, RectTwips(9000, 840, 1700, 300));
    // Tax per line and VAT breakdown start ticked; the four printout options are ticked later by
    // CargarUsuario, and only when VARSIS turns them on.
    chkImpuestoPartida->setChecked(true);
    chkDesgloceIva = Casilla(v, "chkDesgloceIva", u"Desglose IVA"_s, RectTwips(10740, 840, 1500, 300));
    chkDesgloceIva->setChecked(true);

    CmdNuevaFacturacion =
        Controles::Boton(v, "CmdNuevaFacturacion", m_miembro.nuevo, RectTwips(14400, 60, 1800, 420));
    cmdGenerar = Controles::Boton(v, "cmdGenerar", u"Generar Documento"_s, RectTwips(14400, 540, 1800, 420));
    cmdPreview = Controles::Boton(v, "cmdPreview", u"Vista Previa"_s, RectTwips(14400, 1020, 1800, 420));
    cmdCargarTicket =
        Controles::Boton(v, "cmdCargarTicket", u"Cargar Ticket"_s, RectTwips(14400, 1500, 1800, 420));
    cmdSalir = Controles::BotonSalida(v, "cmdSalir", u"Salir"_s, RectTwips(14400, 1980, 1800, 420));

    // These three boxes hold the printout's captions of the discount and the two withholdings.
    // They are built at a negative x and put out of view, so they still reach the capture without
    // ever being shown.
    txtDescuento = Texto(v, "txtDescuento", RectTwips(-3000, 0, 1000, 315));
    txtDescuento->setText(u"Descuento:"_s);
    txtDescuento->setProperty(ModEstandar::PropiedadTag, u"Descuento"_s);
    txtDescripRet1 = Texto(v, "txtDescripRet1", RectTwips(-3000, 0, 1000, 315));
    txtDescripRet1->setProperty(ModEstandar::PropiedadTag, u"DescripRet1"_s);
    txtDescripRet2 = Texto(v, "txtDescripRet2", RectTwips(-3000, 0, 1000, 315));
    txtDescripRet2->setProperty(ModEstandar::PropiedadTag, u"DescripRet2"_s);
    for (QWidget *fuera : {static_cast<QWidget *>(txtDescuento), static_cast<QWidget *>(txtDescripRet1),
                           static_cast<QWidget *>(txtDescripRet2)})
        Controles::FueraDeVista(fuera);
}

// Returns false only after reporting a failed query. Missing user, branch or regime data shows a
// message, and the load goes on.
bool EncabezadoVenta::CargarUsuario(const Destino &destino, Textos &textos)
{
    // The user's warehouse is cast to text to match ALMACENES. Only the first row is read, so a
    // user linked to several branches gets the first branch in SUCURSAL order.
    Consulta usuario(u"SELECT U.ALMACEN, U.NOMBRE, A.SUCURSAL FROM USUARIOS U "
                     "INNER JOIN ALMACENES A ON A.ALMACEN = CAST(U.ALMACEN AS VARCHAR(5)) "
                     "WHERE U.LOGIN = ? ORDER BY A.SUCURSAL"_s);
    usuario << ModEstandar::UsuarioSesion;
    if (!usuario.Ejecutar()) {
        m_reportar(u"TraeSucursales"_s, usuario.Error());
        return false;
    }
    if (!usuario.Siguiente()) {
        Mensajes::Mostrar(u"No tiene asignado una Sucursal ni almacen"_s, Mensajes::Icono::Exclamacion);
    } else {
        const QString almacen = usuario.Valor(0).toString().trimmed();
        if (almacen.isEmpty())
            Mensajes::Mostrar(u"El Usuario No tiene asignado un almacen"_s, Mensajes::Icono::Exclamacion);
        else
            CmbAlmacen->addItem(almacen);
        const QString sucursal = usuario.Valor(2).toString().trimmed();
        if (sucursal.isEmpty())
            Mensajes::Mostrar(u"No tiene asignado una Sucursal"_s, Mensajes::Icono::Exclamacion);
        else
            cmbSucursal->addItem(sucursal);
        TxtVendedor->setText(usuario.Valor(1).toString().trimmed());
    }
    // A combo that got its one entry shows it; an empty one stays with nothing selected.
    for (QComboBox *unico : {cmbSucursal, CmbAlmacen})
        if (unico->count() > 0)
            unico->setCurrentIndex(0);
    // The branch, warehouse and seller come from the login and cannot be changed in the window.
    cmbSucursal->setEnabled(false);
    TxtVendedor->setEnabled(false);
    CmbAlmacen->setEnabled(false);

    Consulta regimen(u"SELECT REGIMEN FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    regimen << cmbSucursal->currentText().trimmed();
    if (!regimen.Ejecutar()) {
        m_reportar(u"TraeSucursales"_s, regimen.Error());
        return false;
    }
    // With no branch row, the regime box is left as it was and no message is shown.
    if (regimen.Siguiente()) {
        if (regimen.Valor(0).toString().trimmed().isEmpty())
            Mensajes::Mostrar(u"Debe capturar el regimen Fiscal de la Empresa..."_s,
                              Mensajes::Icono::Exclamacion);
        else
            txtRegimen->setText(regimen.Valor(0).toString());
    }

    Consulta cp(u"SELECT CP FROM VARSIS"_s);
    if (!cp.Ejecutar()) {
        m_reportar(u"TraeSucursales"_s, cp.Error());
        return false;
    }
    if (cp.Siguiente())
        txtLugarExpedicion->setText(cp.Valor(0).toString());

    // Both lists are emptied first, so loading again does not add every customer a second time.
    LlenadoCombos::Vaciar(destino.txtNombreCliente);
    LlenadoCombos::Vaciar(destino.txtRFC);
    // Each item shows column 1 and carries CLIENTES.ID as its data. The signals are blocked while
    // filling, so the window's reactions to a customer choice do not run. No entry is left
    // selected afterwards.
    const auto clientes = [&](QComboBox *combo, const QString &sql, bool recortar) {
        Consulta q(sql);
        if (!q.Ejecutar()) {
            m_reportar(u"TraeSucursales"_s, q.Error());
            return false;
        }
        const QSignalBlocker quieto(combo);
        while (q.Siguiente()) {
            const QString texto = q.Valor(1).toString();
            combo->addItem(recortar ? texto.trimmed() : texto, q.Valor(0).toInt());
        }
        combo->setCurrentIndex(-1);
        return true;
    };
    // One order on both engines: by code point of the stored text.
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    // RFCs are trimmed both for sorting and for display, while names stay exactly as stored; ID
    // breaks ties. If the RFC query fails, the name list is not loaded at all.
    if (!clientes(destino.txtRFC,
                  u"SELECT ID, COALESCE(RFC, '') FROM CLIENTES ORDER BY "_s +
                      dialecto.OrdenTexto(u"TRIM(COALESCE(RFC, ''))"_s) + u", ID"_s,
                  true) ||
        !clientes(destino.txtNombreCliente,
                  u"SELECT ID, COALESCE(CONTRIBUYENTE, '') FROM CLIENTES ORDER BY "_s +
                      dialecto.OrdenTexto(u"COALESCE(CONTRIBUYENTE, '')"_s) + u", ID"_s,
                  false))
        return false;

    Consulta opciones(
        u"SELECT PAGARE, PINTERES, PPLAZO, SERVICIO, TSERVICIO, GARANTIA, TGARANTIA, PROMOCIONES, "
        "TPROMOCIONES, CUPONES, TCUPONES FROM VARSIS"_s);
    opciones.NumerosExactos();
    if (!opciones.Ejecutar()) {
        m_reportar(u"TraeSucursales"_s, opciones.Error());
        return false;
    }
    // With no VARSIS row, the options keep their built state and the load still succeeds.
    if (!opciones.Siguiente())
        return true;
    // A flag column counts as on when it holds any nonzero integer.
    const auto activo = [&](int columna) { return opciones.Valor(columna).toInt() != 0; };
    if (activo(0)) {
        // The text is the interest, read with 4 decimals and normalized, then "/" and the term.
        // For an interest of 3 and a term of 30 this gives the "3/30" the printout uses.
        textos.pagare = ModEstandar::LeerImporte(opciones.Valor(1), 4).Normalizado().Texto() + u"/"_s +
                        opciones.Valor(2).toString();
        destino.chkPagare->setChecked(true);
    } else {
        // With the promissory note off, the credit term cannot be entered either.
        destino.tdbPlazo->setEnabled(false);
        destino.chkPagare->setEnabled(false);
    }
    // Each option has its flag at `columna` and its printout text in the next column
    // (SERVICIO/TSERVICIO at 3/4, and so on up to CUPONES/TCUPONES at 9/10). When the flag is off,
    // the box is disabled and left unticked, and the text is not written.
    const auto opcion = [&](int columna, QCheckBox *casilla, QString &texto) {
        if (activo(columna)) {
            casilla->setChecked(true);
            texto = opciones.Valor(columna + 1).toString();
        } else {
            casilla->setEnabled(false);
        }
    };
    opcion(3, chkServicio, textos.servicio);
    opcion(5, chkGarantia, textos.garantia);
    opcion(7, chkPromocion, textos.promociones);
    opcion(9, chkCupon, textos.cupones);
    return true;
}
