// Runs a first start on a real display (Xvfb): the first-run window, the
// sign-in, the main window, then every window the main window's menu and
// Empresa button open, on a database with a few rows in its catalogs, and
// saves a picture of the whole screen with each, named after the window, so
// a reviewer can see them as users do. Run by scripts/capturas.sh; not a
// test of its own.

#include "core/base/Ajustes.h"
#include "core/base/CajaNumero.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/Letras.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/PasosInicio.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAlta.h"
#include "core/shell/frmSplash.h"
#include "doclines/ArticulosDocumento.h"
#include "inventory/frmSurtimientoDePartidas.h"
#include "inventory/frmSurtimientoDeSeries.h"
#include "inventory/frmMovimientosInv.h"
#include "core/db/Consulta.h"
#include "sales/invoice/GuardadoDocumento.h"
#include "sales/creditnotes/RegistroNotasCredito.h"
#include "sales/creditnotes/frmNotasDeCredito.h"
#include "sales/browsers/FrmGridFacturas.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/quotes/frmCotizaciones.h"
#include "output/ModEstandarVisor.h"
#include "output/VisorReporte.h"
#include "output/frmDestinoExportar.h"
#include "output/frmEMail.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "FabricaTerceros.h"
#include "ServidorFalso.h"
#include "Subsistemas.h"
#include "VentanasPrueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QToolBar>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

bool Capturar(const QString &archivo)
{
    QTest::qWait(600); // let the window manager-less server paint
    const QPixmap pantalla = QApplication::primaryScreen()->grabWindow(0);
    const bool ok = pantalla.save(archivo);
    QTextStream(stdout) << (ok ? "Guardada: " : "No se pudo guardar: ") << archivo << '\n';
    return ok;
}

// A page such as a sale note prints: a title, a few lines and a total.
DocumentoCompartido NotaDeMuestra()
{
    auto texto = [](const QString &valor, QRect lugar, double puntos = 10, bool negrita = false,
                    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop) {
        ElementoDocumento elemento;
        elemento.texto = valor;
        elemento.lugar = lugar;
        elemento.letra = QFont(QStringLiteral("Liberation Sans"));
        elemento.letra.setPointSizeF(puntos);
        elemento.letra.setBold(negrita);
        elemento.alineacion = alineacion;
        return elemento;
    };
    auto linea = [](QRect lugar) {
        ElementoDocumento elemento;
        elemento.tipo = ElementoDocumento::Tipo::Linea;
        elemento.lugar = lugar;
        return elemento;
    };
    auto documento = std::make_shared<Documento>();
    documento->titulo = QStringLiteral("Nota de venta");
    PaginaDocumento pagina;
    pagina.elementos << texto(QStringLiteral("FERRETERIA LA PALOMA"), QRect(720, 720, 7000, 400), 16, true)
                     << texto(QStringLiteral("NOTA DE VENTA A 15"), QRect(7920, 720, 3600, 400), 12, true, Qt::AlignRight | Qt::AlignTop)
                     << texto(QStringLiteral("Cantidad"), QRect(720, 1800, 1400, 260), 10, true)
                     << texto(QStringLiteral("Descripción"), QRect(2300, 1800, 5000, 260), 10, true)
                     << texto(QStringLiteral("Importe"), QRect(9720, 1800, 1800, 260), 10, true, Qt::AlignRight | Qt::AlignTop)
                     << linea(QRect(720, 2100, 10800, 0));
    const QStringList filas[] = {{QStringLiteral("2"), QStringLiteral("Martillo de uña 16 oz"), QStringLiteral("$318.00")},
                                 {QStringLiteral("1"), QStringLiteral("Pinza de electricista 8\""), QStringLiteral("$245.50")},
                                 {QStringLiteral("10"), QStringLiteral("Tornillo para madera 1 1/2\""), QStringLiteral("$35.00")}};
    int y = 2220;
    for (const QStringList &fila : filas) {
        pagina.elementos << texto(fila[0], QRect(720, y, 1400, 260)) << texto(fila[1], QRect(2300, y, 5000, 260))
                         << texto(fila[2], QRect(9720, y, 1800, 260), 10, false, Qt::AlignRight | Qt::AlignTop);
        y += 300;
    }
    pagina.elementos << linea(QRect(7920, y + 60, 3600, 0))
                     << texto(QStringLiteral("Total"), QRect(7920, y + 180, 1600, 280), 11, true)
                     << texto(QStringLiteral("$598.50"), QRect(9720, y + 180, 1800, 280), 11, true, Qt::AlignRight | Qt::AlignTop)
                     << texto(QStringLiteral("Página 1 de 2"), QRect(720, 14760, 10800, 260), 9, false, Qt::AlignHCenter | Qt::AlignTop);
    documento->paginas << pagina;
    PaginaDocumento segunda;
    segunda.elementos << texto(QStringLiteral("Página 2 de 2"), QRect(720, 14760, 10800, 260), 9, false, Qt::AlignHCenter | Qt::AlignTop);
    documento->paginas << segunda;
    return documento;
}

// The preview as a layout opens it, then its export dialog.
bool CapturarVisor(const QString &salida)
{
    AjustesVisor ajustes;
    ajustes.Caption = QStringLiteral("Nota de venta A 15");
    ajustes.RulerVisible = true;
    ModEstandar::ConfiguraVisorReporte(ajustes);
    EventosVisor eventos;
    eventos.ToolbarClick = [](VisorReporte &visor, HerramientaVisor &herramienta) {
        ModEstandar::AtenderHerramientaVisor(visor, herramienta);
    };
    eventos.KeyPress = [](VisorReporte &visor, int &tecla) { ModEstandar::AtenderTeclaVisor(visor, tecla); };
    QPointer<VisorReporte> visor = new VisorReporte(NotaDeMuestra(), ajustes, eventos);
    visor->setGeometry(QApplication::primaryScreen()->availableGeometry());
    visor->show();
    bool ok = Capturar(QDir(salida).filePath(QStringLiteral("visor.png")));
    visor->Toolbar->actions().at(5)->trigger();
    if (frmDestinoExportar *dialogo = frmDestinoExportar::Cargado()) {
        dialogo->cboExportFormat->setCurrentIndex(1);
        dialogo->update(); // the whole window, on a server with no window manager to ask for it
        ok = Capturar(QDir(salida).filePath(QStringLiteral("exportar.png"))) && ok;
        dialogo->close();
    } else {
        ok = false;
    }
    delete visor.data();
    return ok;
}

// A few rows in the catalogs, so their lists show what they list.
bool Sembrar()
{
    DatosCliente constructora;
    constructora.nombre = QStringLiteral("CONSTRUCTORA DEL BAJIO SA DE CV");
    DatosCliente mostrador;
    mostrador.nombre = QStringLiteral("CLIENTE DE MOSTRADOR");
    const bool ok =
        prepararTablasTerceros() && crearMarca(2, QStringLiteral("TRUPER")) &&
        crearMarca(3, QStringLiteral("URREA")) && crearSeccion(2, QStringLiteral("HERRAMIENTA")) &&
        crearSeccion(3, QStringLiteral("TORNILLERIA")) && crearUbicacion(2, QStringLiteral("PASILLO 1")) &&
        crearArticulo(QStringLiteral("MART16"), QStringLiteral("MARTILLO DE UÑA 16 OZ")) != 0 &&
        crearArticulo(QStringLiteral("PINZA8"), QStringLiteral("PINZA DE ELECTRICISTA 8\"")) != 0 &&
        crearCliente(constructora) != 0 && crearCliente(mostrador) != 0 &&
        crearProveedor(QStringLiteral("DISTRIBUIDORA FERRETERA DE PUEBLA"), QStringLiteral("1520.00")) != 0;
    if (!ok)
        QTextStream(stderr) << "No se pudieron sembrar las filas de muestra\n";
    return ok;
}

// Each window the menu opens, alone in the main window, opened by its menu
// entry or the Empresa button. What a window shows the user in a message
// box is printed under its name.
bool CapturarMenu(const MIDZorvat &principal, const QString &salida, MensajesGrabadora &mensajes)
{
    bool ok = true;
    for (const auto &[texto, nombre] : EntradasDelMenu()) {
        if (!ModVentanas::Registrada(nombre))
            continue;
        const qsizetype vistos = mensajes.mensajes().size();
        if (!AbrirEntradaDelMenu(principal, texto, nombre)) {
            QTextStream(stderr) << "El menú no abrió " << nombre << '\n';
            ok = false;
            continue;
        }
        ok = Capturar(QDir(salida).filePath(nombre + QStringLiteral(".png"))) && ok;
        for (qsizetype i = vistos; i < mensajes.mensajes().size(); ++i)
            QTextStream(stderr) << nombre << ": mensaje: " << mensajes.mensajes().at(i).texto << '\n';
        for (const QString &abierta : ModVentanas::Nombres())
            delete ModVentanas::Abierta(abierta);
    }
    return ok;
}

// The invoice window, which the browsers open: an invoice with two lines,
// then a payment receipt's tab.
// The invoice the window holds, printed in the viewer as its preview shows
// it (nothing saved).
bool CapturarImpresa(const frmFacturacion &ventana, const QString &salida)
{
    // The branch's invoice series, as the preview of a user's invoice asks.
    Consulta sucursal(QStringLiteral("UPDATE SUCURSALES SET SERIEFACTURA = 'A'"));
    FilasDocumento filas;
    ErrorBD error;
    if (!sucursal.Ejecutar() || !ModFacturacion::VistaPreviaDocumento(ventana.Capturar(), QStringLiteral("A"), filas, error)) {
        QTextStream(stderr) << "No se mostró la factura impresa: " << error.descripcion() << '\n';
        return false;
    }
    VisorReporte *visor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VisorReporte *>(w); v && v->isVisible())
            visor = v;
    if (!visor) {
        QTextStream(stderr) << "No se abrió el visor de la factura\n";
        return false;
    }
    visor->setGeometry(QApplication::primaryScreen()->availableGeometry());
    const bool ok = Capturar(QDir(salida).filePath(QStringLiteral("factura40.png")));
    delete visor;
    return ok;
}

bool CapturarFacturacion(const QString &salida)
{
    DatosCliente cliente;
    cliente.nombre = QStringLiteral("FERRETERIA DEL CENTRO SA DE CV");
    const qint32 id = crearCliente(cliente);
    const qint32 martillo = crearArticulo(QStringLiteral("DESARM"), QStringLiteral("DESARMADOR PLANO 1/4"),
                                          {{QStringLiteral("PRECIO"), QStringLiteral("85.50")},
                                           {QStringLiteral("PGRAVADO"), QStringLiteral("16")},
                                           {QStringLiteral("PRECIOCONIVA"), 0}});
    const qint32 taladro = crearArticulo(QStringLiteral("TALAD1"), QStringLiteral("TALADRO ROTOMARTILLO 1/2\""),
                                         {{QStringLiteral("PRECIO"), QStringLiteral("1890.00")},
                                          {QStringLiteral("PGRAVADO"), QStringLiteral("16")},
                                          {QStringLiteral("PRECIOCONIVA"), 0}});
    if (id == 0 || martillo == 0 || taladro == 0 ||
        !crearImpuestoArticulo(martillo, 1, QStringLiteral("Traslado"), QStringLiteral("002"), QStringLiteral("0.160000")) ||
        !crearImpuestoArticulo(taladro, 1, QStringLiteral("Traslado"), QStringLiteral("002"), QStringLiteral("0.160000"))) {
        QTextStream(stderr) << "No se pudo sembrar la factura de muestra\n";
        return false;
    }
    auto *ventana = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(QStringLiteral("frmFacturacion")));
    if (!ventana) {
        QTextStream(stderr) << "No se abrió frmFacturacion\n";
        return false;
    }
    ventana->cmbDocumento->setCurrentText(QStringLiteral("Factura"));
    ventana->txtNombreCliente->setCurrentText(cliente.nombre);
    ventana->IdClienteSeleccionado = id;
    bool ok = ModMSFlexGrid::AgregarArticuloDocumento(*ventana, QStringLiteral("DESARM"), id, 1, 3) &&
              ModMSFlexGrid::AgregarArticuloDocumento(*ventana, QStringLiteral("TALAD1"), id, 1, 1);
    if (!ok)
        QTextStream(stderr) << "No se agregaron las partidas de muestra\n";
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmFacturacion.png"))) && ok;
    ok = CapturarImpresa(*ventana, salida) && ok;
    ventana->cmbDocumento->setCurrentText(QStringLiteral("Recibo de Pago"));
    // A new database has no voucher types yet: the one a receipt lists.
    ventana->txtTipoDeComprobante->setEditText(QStringLiteral("P - Pago"));
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmFacturacion_pago.png"))) && ok;
    // Deleted rather than closed: closing a window with lines asks first.
    delete ventana;
    return ok;
}

// The invoice browser listing the branch's series with a document in each
// status a clerk meets: stamped, never stamped, in cancellation at the
// authority, cancelled (one with its flag NULL). Its opening pass would
// ask the authority about the one in cancellation: here nothing is asked.
bool CapturarNavegadorFacturas(const QString &salida)
{
    const QString factura = QStringLiteral(
        "INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, FECHA, NOMBRE, CLIENTE, CORREO, CANCELADA, SUBTOTAL, TOTAL) "
        "VALUES ((SELECT MIN(SUCURSAL) FROM SUCURSALES), 'A', ?, ?, ?, '1', ?, ?, 0, 0)");
    const QString datos =
        QStringLiteral("INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) VALUES ('A', ?, ?, ?)");
    const auto dia = [](int antes) {
        return QDateTime::currentDateTime().addDays(-antes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const QString centro = QStringLiteral("FERRETERIA DEL CENTRO SA DE CV");
    const QString bajio = QStringLiteral("CONSTRUCTORA DEL BAJIO SA DE CV");
    const QString correoCentro = QStringLiteral("compras@ferreteriadelcentro.mx");
    const QString correoBajio = QStringLiteral("pagos@constructorabajio.mx");
    const QVariant nulo;
    const bool sembradas =
        Ejecutar(factura, {101, dia(3), centro, correoCentro, 0}) &&
        Ejecutar(datos, {101, QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20C01"), nulo}) &&
        Ejecutar(factura, {102, dia(2), bajio, correoBajio, 0}) &&
        Ejecutar(factura, {103, dia(2), centro, correoCentro, 0}) &&
        Ejecutar(datos, {103, QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20C03"), QStringLiteral("211")}) &&
        Ejecutar(factura, {104, dia(1), bajio, correoBajio, 1}) &&
        Ejecutar(datos, {104, QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20C04"), QStringLiteral("201")}) &&
        Ejecutar(factura, {105, dia(0), centro, correoCentro, nulo}) &&
        Ejecutar(factura, {106, dia(0), bajio, correoBajio, 0}) &&
        Ejecutar(datos, {106, QStringLiteral("5FB2822E-396D-4725-8521-CDC4BDD20C06"), nulo});
    if (!sembradas) {
        QTextStream(stderr) << "No se pudieron sembrar las facturas del navegador\n";
        return false;
    }
    const auto consulta = std::exchange(FrmGridDocumentos::ConsultaEstatusSAT, nullptr);
    auto *ventana = qobject_cast<FrmGridFacturas *>(ModVentanas::Mostrar(QStringLiteral("FrmGridFacturas")));
    FrmGridDocumentos::ConsultaEstatusSAT = consulta;
    if (!ventana) {
        QTextStream(stderr) << "No se abrió FrmGridFacturas\n";
        return false;
    }
    ventana->TxtSerie->setCurrentText(QStringLiteral("A"));
    QTest::mouseClick(ventana->cmdbuscar, Qt::LeftButton);
    ventana->MSFGDocumentos->setCurrentCell(2, 0);
    const bool ok = Capturar(QDir(salida).filePath(QStringLiteral("FrmGridFacturas_estados.png")));
    delete ventana;
    return ok;
}

// The credit-note window over the sample invoice's articles: a return of
// two of them against invoice A-15, its lines, then its taxes. The browser
// that opens it by name comes later: it is registered here.
bool CapturarNotaCredito(const QString &salida)
{
    const QVariant id = Valor(QStringLiteral("SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"),
                              {QStringLiteral("FERRETERIA DEL CENTRO SA DE CV")});
    const QString linea = QStringLiteral("INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD, PRECIO) "
                                         "VALUES (?, ?, ?, ?, ?, ?)");
    if (!Ejecutar(linea, {QStringLiteral("A"), 15, 1, QStringLiteral("DESARM"), 3, QStringLiteral("85.5")}) ||
        !Ejecutar(linea, {QStringLiteral("A"), 15, 2, QStringLiteral("TALAD1"), 1, QStringLiteral("1890")})) {
        QTextStream(stderr) << "No se pudo sembrar la factura acreditada\n";
        return false;
    }
    RegistroNotasCredito::RegistrarVentanas();
    auto *ventana = qobject_cast<frmNotasDeCredito *>(ModVentanas::Mostrar(QStringLiteral("frmNotasDeCredito")));
    if (!ventana) {
        QTextStream(stderr) << "No se abrió frmNotasDeCredito\n";
        return false;
    }
    ventana->txtNombreCliente->setCurrentText(QStringLiteral("FERRETERIA DEL CENTRO SA DE CV"));
    ventana->IdCliente = id.toInt();
    if (ventana->cmbSerie->findText(QStringLiteral("A")) < 0)
        ventana->cmbSerie->addItem(QStringLiteral("A"));
    ventana->cmbSerie->setCurrentText(QStringLiteral("A"));
    ventana->TDBNFolioFac->setValor(Decimal(15));
    bool ok = ModMSFlexGrid::AgregarArticuloNotaDeCredito(*ventana, QStringLiteral("DESARM"), id.toInt(), 1, 2) &&
              ModMSFlexGrid::AgregarArticuloNotaDeCredito(*ventana, QStringLiteral("TALAD1"), id.toInt(), 1, 1);
    if (!ok)
        QTextStream(stderr) << "No se agregaron las partidas de la nota\n";
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmNotasDeCredito.png"))) && ok;
    ventana->SSTab2->setCurrentIndex(1);
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmNotasDeCredito_impuestos.png"))) && ok;
    // Deleted rather than closed: closing a window with lines asks first.
    delete ventana;
    return ok;
}

// The quote window with the sample invoice's customer and two lines.
bool CapturarCotizacion(const QString &salida)
{
    RegistrarVentanaCotizaciones();
    auto *ventana = qobject_cast<frmCotizaciones *>(ModVentanas::Mostrar(QStringLiteral("frmCotizaciones")));
    if (!ventana) {
        QTextStream(stderr) << "No se abrió frmCotizaciones\n";
        return false;
    }
    // Chosen as the clerk does: typed, completed and looked up with Enter.
    ventana->txtNombreCliente->setFocus();
    QTest::keyClicks(ventana->txtNombreCliente, QStringLiteral("FERRETERIA DEL"));
    QTest::keyClick(ventana->txtNombreCliente, Qt::Key_Return);
    const qint32 id = ventana->ClienteElegido();
    ventana->txtTipoDeComprobante->setCurrentText(QStringLiteral("I - Ingreso"));
    bool ok = ModMSFlexGrid::AgregarArticuloCotizacion(*ventana, QStringLiteral("TALAD1"), id, 1, 2) &&
              ModMSFlexGrid::AgregarArticuloCotizacion(*ventana, QStringLiteral("DESARM"), id, 1, 4);
    if (!ok)
        QTextStream(stderr) << "No se agregaron las partidas de la cotización\n";
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmCotizaciones.png"))) && ok;
    // Deleted rather than closed: closing a window with lines asks first.
    delete ventana;
    return ok;
}

// The inventory movement window with an entry of the sample invoice's two
// articles, added by code as the clerk does.
bool CapturarMovimiento(const QString &salida)
{
    if (!Ejecutar(QStringLiteral("INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) "
                                 "VALUES ('ENT', 'ENTRADA POR AJUSTE', 0, 'E')"))) {
        QTextStream(stderr) << "No se pudo sembrar el concepto\n";
        return false;
    }
    auto *ventana = qobject_cast<frmMovimientosInv *>(ModVentanas::Mostrar(QStringLiteral("frmMovimientosInv")));
    if (!ventana) {
        QTextStream(stderr) << "No se abrió frmMovimientosInv\n";
        return false;
    }
    ventana->Abrir(1, {}, {}, 0);
    ventana->cmbNombreAlmacen->setCurrentIndex(0);
    ventana->cmbConceptos->setCurrentIndex(ventana->cmbConceptos->findText(QStringLiteral("ENT")));
    Q_EMIT ventana->cmbConceptos->activated(ventana->cmbConceptos->currentIndex());
    for (const QString &codigo : {QStringLiteral("DESARM"), QStringLiteral("TALAD1"), QStringLiteral("DESARM")}) {
        ventana->txtArticulo->setFocus();
        QTest::keyClicks(ventana->txtArticulo, codigo);
        QTest::keyClick(ventana->txtArticulo, Qt::Key_Return);
    }
    bool ok = ventana->partidaMovimiento == 2;
    if (!ok)
        QTextStream(stderr) << "No se agregaron las partidas del movimiento\n";
    ok = Capturar(QDir(salida).filePath(QStringLiteral("frmMovimientosInv_partidas.png"))) && ok;
    delete ventana;
    return ok;
}

// The e-mail window while it sends a document: a server that takes the
// connection and keeps silent holds it there while the picture is taken;
// the send then ends on the stall time, and its box is kept out of the
// run's messages.
bool CapturarCorreo(const QString &salida, MensajesGrabadora &mensajes)
{
    QTemporaryDir carpeta;
    for (const QString &nombre : {QStringLiteral("A15.PDF"), QStringLiteral("A15.xml")}) {
        QFile archivo(carpeta.filePath(nombre));
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write("muestra") < 0)
            return false;
    }
    ServidorFalso silencioso;
    if (!silencioso.Iniciar())
        return false;
    silencioso.Callar();
    Ajustes::Almacen().setValue(QStringLiteral("Servicios/TiempoEsperaWeb"), 3);
    MensajesGrabadora desenlace;
    frmEMail ventana;
    ventana.VServer = QStringLiteral("127.0.0.1");
    ventana.VPort = QString::number(silencioso.Puerto());
    ventana.VFrom = QStringLiteral("ventas@lapaloma.mx");
    ventana.VAddress = QStringLiteral("compras@ferreteriadelcentro.mx");
    ventana.VSubject = QStringLiteral("Envío de Comprobante Fiscal Digital Documento CFDi/A15 FERRETERIA DEL CENTRO SA DE CV");
    ventana.VMensaje = QStringLiteral("Le enviamos su comprobante. ");
    ventana.VArchivoPDF = carpeta.filePath(QStringLiteral("A15.pdf"));
    ventana.VArchivoXML = carpeta.filePath(QStringLiteral("A15.xml"));
    ventana.move(QApplication::primaryScreen()->availableGeometry().center() - ventana.rect().center());
    bool ok = false;
    QTimer::singleShot(1000, &ventana, [&] { ok = Capturar(QDir(salida).filePath(QStringLiteral("frmEMail.png"))); });
    ventana.exec();
    Ajustes::Almacen().remove(QStringLiteral("Servicios/TiempoEsperaWeb"));
    Mensajes::Instalar(&mensajes);
    return ok;
}

// The delivery of a ticket of two lines: its dialog once the hammers' line
// has its serials, and the pliers' serial dialog with one serial typed.
bool CapturarSurtimiento(const QString &salida)
{
    const QVariant cliente = Valor(QStringLiteral("SELECT MIN(ID) FROM CLIENTES"));
    if (!Ejecutar(QStringLiteral("INSERT INTO TICKET (SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, CANCELADA, "
                                 "SURTIDO) VALUES ('S1', 1, 90001, 'A', ?, ?, 0, 0)"),
                  {cliente, QDateTime::currentDateTime()}) ||
        !InsertarFilas(QStringLiteral("DETTICKET"),
                       QStringLiteral("ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD"),
                       {{1, 90001, QStringLiteral("A"), 1, QStringLiteral("MART16"),
                         QStringLiteral("MARTILLO DE UÑA 16 OZ"), 2},
                        {1, 90001, QStringLiteral("A"), 2, QStringLiteral("PINZA8"),
                         QStringLiteral("PINZA DE ELECTRICISTA 8\""), 1}})) {
        QTextStream(stderr) << "No se sembró el ticket que se surte\n";
        return false;
    }
    frmSurtimientoDePartidas partidas;
    partidas.opcion = QStringLiteral("Surtir");
    partidas.documento.ticket = true;
    partidas.documento.sucursal = QStringLiteral("S1");
    partidas.documento.serie = QStringLiteral("A");
    partidas.documento.folio = 90001;
    partidas.documento.almacen = 1;
    partidas.folio = 90001;
    partidas.serie = QStringLiteral("A");
    partidas.Concepto = QStringLiteral("Ticket");
    if (!partidas.CargarDocumento())
        return false;
    partidas.move(QApplication::primaryScreen()->availableGeometry().center() - partidas.rect().center());
    const auto presionar = [&partidas](int renglon) {
        const QRect celda = partidas.MSFGDetalle->visualRect(partidas.MSFGDetalle->model()->index(renglon - 1, 4));
        QTest::mouseClick(partidas.MSFGDetalle->viewport(), Qt::LeftButton, {}, celda.center());
    };
    // Each serial dialog is worked from a timer, since it runs its own loop.
    const auto enSeries = [](const std::function<void(frmSurtimientoDeSeries &)> &accion) {
        QTimer::singleShot(300, [accion] {
            if (auto *series = qobject_cast<frmSurtimientoDeSeries *>(QApplication::activeModalWidget()))
                accion(*series);
        });
    };
    bool ok = false;
    QTimer::singleShot(0, &partidas, [&] {
        enSeries([](frmSurtimientoDeSeries &series) {
            for (const QString &serie : {QStringLiteral("TRU-16-0481"), QStringLiteral("TRU-16-0482")}) {
                QTest::keyClicks(series.txtSerie, serie);
                QTest::mouseClick(series.cmdAgregar, Qt::LeftButton);
            }
            QTest::mouseClick(series.cmdAceptar, Qt::LeftButton);
        });
        presionar(1);
        ok = Capturar(QDir(salida).filePath(QStringLiteral("frmSurtimientoDePartidas.png")));
        enSeries([&ok, &salida](frmSurtimientoDeSeries &series) {
            QTest::keyClicks(series.txtSerie, QStringLiteral("URR-8-1177"));
            QTest::mouseClick(series.cmdAgregar, Qt::LeftButton);
            ok = Capturar(QDir(salida).filePath(QStringLiteral("frmSurtimientoDeSeries.png"))) && ok;
            QTest::mouseClick(series.cmdSalir, Qt::LeftButton);
        });
        presionar(2);
        partidas.reject();
    });
    partidas.exec();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kantelo"));
    QApplication::setApplicationVersion(QStringLiteral(KANTELO_VERSION));
    Letras::Instalar();
    Subsistemas::Registrar();
    const QString salida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(salida);

    // A workstation of its own: data folder and settings in a temporary place.
    QTemporaryDir lugar;
    qputenv("KANTELO_DATOS", lugar.path().toUtf8());
    Ajustes::UsarArchivo(lugar.filePath(QStringLiteral("ajustes.ini")));
    Ajustes::Almacen().setValue(QStringLiteral("Servicios/DireccionPruebaInternet"), QString());
    // With a provider of top-ups the airtime entry is on, and pictured too;
    // nothing is sent while the windows only open.
    Ajustes::Almacen().setValue(QStringLiteral("Servicios/DireccionRecargas"),
                                QStringLiteral("https://recargas.invalid"));
    // No one is there to answer a message box: each is printed and answered.
    MensajesGrabadora mensajes;
    // A new database has no tax catalogs and no denomination yet: the
    // pictures are of the windows, not of the questions about those.
    PasosInicio::ValidarCatalogosCFDI40 = nullptr;
    PasosInicio::ValidarDenominacion = nullptr;
    // The first run: the first-run window, filled in and accepted as a user would.
    bool ok = true;
    ModValidaAltaAteb::MostrarVentanaAlta = [&](frmAlta &ventana) {
        ventana.show();
        ventana.txtRFC->setText(QStringLiteral("FPA010101AB1"));
        ventana.txtanombrede->setText(QStringLiteral("FERRETERIA LA PALOMA"));
        ventana.txtDireccion->setText(QStringLiteral("AV. JUAREZ"));
        ventana.txtNumExterior->setText(QStringLiteral("10"));
        ventana.txtColonia->setText(QStringLiteral("CENTRO"));
        ventana.txtCiudad->setText(QStringLiteral("PUEBLA"));
        ventana.txtDelegacion->setText(QStringLiteral("PUEBLA"));
        ventana.txtEstado->setText(QStringLiteral("PUEBLA"));
        ventana.txtPais->setText(QStringLiteral("MEXICO"));
        ventana.txtCodigoPostal->setText(QStringLiteral("72000"));
        ventana.txtEmail->setText(QStringLiteral("ventas@lapaloma.mx"));
        ok = Capturar(QDir(salida).filePath(QStringLiteral("alta.png"))) && ok;
        QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    };

    frmSplash splash;
    splash.Form_Load();
    if (ModEstandar::ProcesoTerminado)
        return 1;
    ok = Sembrar() && ok;
    splash.show();
    splash.txtUserName->setText(QStringLiteral("ADMIN"));
    splash.txtPassword->setFocus();
    ok = Capturar(QDir(salida).filePath(QStringLiteral("inicio.png"))) && ok;

    splash.txtPassword->setText(QStringLiteral("QUTRO"));
    QTest::mouseClick(splash.lblAceptar, Qt::LeftButton);
    if (!ModEstandar::VentanaPrincipal) {
        QTextStream(stderr) << "No se abrió la ventana principal\n";
        return 1;
    }
    // No window manager runs under Xvfb to maximise it: do what it would.
    ModEstandar::VentanaPrincipal->setGeometry(QApplication::primaryScreen()->availableGeometry());
    ok = Capturar(QDir(salida).filePath(QStringLiteral("principal.png"))) && ok;
    ok = CapturarMenu(*ModEstandar::VentanaPrincipal, salida, mensajes) && ok;
    ok = CapturarFacturacion(salida) && ok;
    ok = CapturarNotaCredito(salida) && ok;
    ok = CapturarCotizacion(salida) && ok;
    ok = CapturarSurtimiento(salida) && ok;
    ok = CapturarMovimiento(salida) && ok;
    ok = CapturarNavegadorFacturas(salida) && ok;
    delete ModEstandar::VentanaPrincipal.data();
    ok = CapturarVisor(salida) && ok;
    ok = CapturarCorreo(salida, mensajes) && ok;
    for (const QString &texto : mensajes.textos())
        QTextStream(stderr) << "Mensaje: " << texto << '\n';
    return ok && mensajes.mensajes().isEmpty() ? 0 : 1;
}
