/*
 * Tests of the article editor, run once for each database engine. init seeds brands, sections and
 * locations with two entries each, one VARSIS row holding Rfc, the registered windows and the
 * price permission; cleanup closes the editor and the browser, clears the stored RFC setting and
 * the permission, and hands the base back to BaseDePrueba. Most tests open the editor through
 * Abrir, which sets the static Action and ClaveArt before ModVentanas shows it; Modificar tests
 * also set the static brand, section, location and code the editor reads on opening. Messages are
 * caught by a MensajesGrabadora and outcomes read back from ARTICULOS and IMPUESTOS_ARTICULOS.
 * etiqueta and codigoEntero render the barcode label and check it with an external reader.
 */
#include "BaseDePrueba.h"
#include "DosSubventanas.h"
#include "FabricaArticulos.h"
#include "FabricaTimbres.h"
#include "FilasComparadas.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/FrmGridArticulos.h"
#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmArticulos.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/ListaDesplegable.h"
#include "output/Documento.h"
#include "output/VisorReporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Names under which ModVentanas shows and finds the editor and the browser.
const QString Nombre = u"frmArticulos"_s;
const QString Rejilla = u"FrmGridArticulos"_s;
// The RFC stored in VARSIS, which cuentaContable compares with the stored setting.
const QString Rfc = u"AAA010101AAA"_s;

// "PARTIDA|TIPO|IMPUESTO|FACTOR|TASA" of an article's stored taxes.
QStringList Guardados(qint32 id)
{
    // TASAOCUOTA is scaled by a million to an integer so rates compare as whole text: 0.16 gives
    // 160000, 0.08 gives 80000 and an exempt 0 gives 0.
    return Textos(u"SELECT CAST(PARTIDA AS TEXT) || '|' || RETENCIONOTRASLADO || '|' || IMPUESTO || '|' || "
                  u"TIPOFACTOR || '|' || CAST(CAST(TASAOCUOTA * 1000000 AS INTEGER) AS TEXT) "
                  u"FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? ORDER BY PARTIDA"_s,
                  {id});
}

// The first five columns of each grid row joined with "|"; a missing item gives an empty field, so
// a row not yet stored ends in "|", as in "Traslado|IVA|Tasa|0.160000|", while a stored one ends
// in its PARTIDA.
QStringList Renglones(const QTableWidget *rejilla)
{
    QStringList filas;
    for (int f = 0; f < rejilla->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < 5; ++c)
            celdas << (rejilla->item(f, c) ? rejilla->item(f, c)->text() : QString());
        filas << celdas.join(u'|');
    }
    return filas;
}

// What zbarimg reads in the picture; empty when it reads nothing.
QByteArray Leido(const QImage &imagen)
{
    // The temporary folder and the PNG in it are removed when the function returns.
    QTemporaryDir carpeta;
    const QString png = carpeta.filePath(u"etiqueta.png"_s);
    // A picture that cannot be saved counts as nothing read.
    if (!imagen.save(png))
        return {};
    // A non-zero exit of the reader also yields an empty result; the trailing newline is trimmed.
    QByteArray salida;
    // Only what it decoded: D-Bus noise goes to stderr.
    return FabricaTimbres::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png}, &salida) == 0
               ? salida.trimmed()
               : QByteArray();
}

// The first page as a printer of that resolution puts it on paper, cut to
// the label (Barcode1 with a quarter inch around it) so the decoder reads
// only that.
QImage Impresa(const Documento &documento, int ppp)
{
    // Document units are 1440 to the inch: at 300 dpi each unit is 0.208 pixel.
    const double escala = ppp / 1440.0;
    const QSizeF papel = QSizeF(documento.tamano) * escala;
    QImage pagina(papel.toSize(), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    DibujarPagina(pintor, documento, 0, QRectF(QPointF(0, 0), papel));
    pintor.end();
    // Unites the rectangles of every Barcode1 element, bars and printed text, starting from a null
    // rectangle.
    QRect etiqueta;
    for (const ElementoDocumento &e : documento.paginas.value(0).elementos)
        if (e.control == u"Barcode1")
            etiqueta |= e.lugar;
    // 360 units is a quarter inch, about 51 pixels at 203 dpi and 75 at 300 dpi.
    const QRectF corte = QRectF(etiqueta.adjusted(-360, -360, 360, 360));
    return pagina.copy(QRectF(corte.topLeft() * escala, corte.size() * escala).toRect());
}

// The label preview the barcode button opened last.
VisorReporte *Etiqueta()
{
    // Null when no preview is open, which callers check with QVERIFY.
    VisorReporte *visor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VisorReporte *>(w))
            visor = v;
    return visor;
}

void Elegir(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    // QVERIFY2 here returns only from Elegir: the test is marked failed but its caller keeps
    // running.
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
}

} // namespace

// The article editor driven by its named controls: the taxes frame and its
// rate range, the checks of the accept in order, the saves of each mode with
// the keys the boxes name, and what the browser hands over.
class tst_frmArticulos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void tasasAlCargar_data() { AgregarMotores(); }
    void tasasAlCargar();
    void descripcionLimitada_data() { AgregarMotores(); }
    void descripcionLimitada();
    void rangoDeTasa_data() { AgregarMotores(); }
    void rangoDeTasa();
    void filasDeImpuestos_data() { AgregarMotores(); }
    void filasDeImpuestos();
    void agregar_data() { AgregarMotores(); }
    void agregar();
    void rechazos_data();
    void rechazos();
    void modificar_data() { AgregarMotores(); }
    void modificar();
    void claveConMovimientos_data() { AgregarMotores(); }
    void claveConMovimientos();
    void precioRechazado_data();
    void precioRechazado();
    void precioSobreElMostrado_data() { AgregarMotores(); }
    void precioSobreElMostrado();
    void eliminar_data();
    void eliminar();
    void cuentaContable_data();
    void cuentaContable();
    void etiqueta_data() { AgregarMotores(); }
    void etiqueta();
    void codigoEntero_data();
    void codigoEntero();
    void listasAlEscribir_data();
    void listasAlEscribir();

private:
    // The id defaults to 0 for the add mode, which has no stored article.
    frmArticulos *Abrir(qint16 accion, qint32 id = 0);
    // Article M1 "MARTILLO" at that price, open to be modified.
    frmArticulos *AbrirMartillo(const QString &precio);
    // Fills every field a valid new article needs, leaving its taxes to AgregarImpuesto.
    void Llenar(const QString &codigo);
    void AgregarImpuesto(const QString &tipo, const QString &impuesto, const QString &factor, const QString &tasa);

    BaseDePrueba m_base;
    // A QPointer, so it turns null once the window is deleted after a save, which QTRY_VERIFY
    // waits for.
    QPointer<frmArticulos> m_ventana;
};

void tst_frmArticulos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The catalogs below are rebuilt with two entries each: key 1 NO CLASIFICADO and one more.
    QVERIFY(PrepararArticulos());
    for (const QString &tabla : {u"MARCAS"_s, u"SECCIONES"_s, u"UBICACIONES"_s})
        QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla));
    QVERIFY(crearMarca(1, u"NO CLASIFICADO"_s));
    QVERIFY(crearMarca(70000, u"ACME"_s));
    QVERIFY(crearSeccion(1, u"NO CLASIFICADO"_s));
    QVERIFY(crearSeccion(4, u"FERRETERIA"_s));
    QVERIFY(crearUbicacion(1, u"NO CLASIFICADO"_s));
    QVERIFY(crearUbicacion(8, u"PASILLO 8"_s));
    // VARSIS holds a single row, whose RFC is Rfc.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (RFC) VALUES (?)"_s, {Rfc}));
    RegistroCatalogos::RegistrarVentanas();
    // Static, so cleanup sets it back to 0 before the next test.
    ModEstandar::PermisoPrecio = 1;
}

void tst_frmArticulos::cleanup()
{
    CerrarYQuitar({Nombre, Rejilla});
    // Stored outside the test's base, so it is cleared here for the next test.
    frmArticulos::RfcCuentaContable().guardar(QString());
    ModEstandar::PermisoPrecio = 0;
    m_base.Limpiar();
}

frmArticulos *tst_frmArticulos::Abrir(qint16 accion, qint32 id)
{
    // Static fields read when the window opens; modificar checks they are reset once it has.
    frmArticulos::Action = accion;
    frmArticulos::ClaveArt = id;
    m_ventana = qobject_cast<frmArticulos *>(ModVentanas::Mostrar(Nombre));
    QCoreApplication::processEvents(); // its first activation
    return m_ventana;
}

frmArticulos *tst_frmArticulos::AbrirMartillo(const QString &precio)
{
    const qint32 id = crearArticulo(u"M1"_s, u"MARTILLO"_s,
                                    {{u"MARCA"_s, 1}, {u"SECCION"_s, 1}, {u"UBICACION"_s, 1},
                                     {u"CLAVEPRODSERV"_s, u"01010101"_s}, {u"CLAVEUNIDAD"_s, u"H87"_s},
                                     {u"OBJETOIMP"_s, u"01"_s}, {u"PRECIO"_s, precio}});
    // crearArticulo gives 0 or less on failure; the caller's QVERIFY catches the null.
    if (id <= 0)
        return nullptr;
    // Keys the editor reads on opening in modify mode, all set to the seeded NO CLASIFICADO.
    frmArticulos::VarMarca = 1;
    frmArticulos::VarSeccion = 1;
    frmArticulos::VarUbicacion = 1;
    frmArticulos::ClArticulo = u"M1"_s;
    return Abrir(ReglasArticulo::Modificar, id);
}

void tst_frmArticulos::Llenar(const QString &codigo)
{
    Teclear(m_ventana->txtArticulo, codigo);
    Teclear(m_ventana->txtDescripcion, u"martillo de uña"_s);
    // Typed without Enter or leaving the boxes: the accept finds the keys.
    Teclear(m_ventana->txtNombreMarca->lineEdit(), u"acme"_s);
    Teclear(m_ventana->txtNombreSeccion->lineEdit(), u"ferre"_s);
    Teclear(m_ventana->txtNombreUbicacion->lineEdit(), u"pasillo 8"_s);
    // Surrounding spaces are dropped on save: agregar reads back 01010101.
    m_ventana->txtClaveProdServ->setText(u" 01010101 "_s);
    m_ventana->txtClaveUnidad->setText(u"H87"_s);
    // tdbPrecios[i] is stored as PRECIO i+1: index 5 lands in PRECIO6, read back by agregar as
    // 601234.
    m_ventana->tdbPrecios[0]->setValor(Decimal::Leer(u"10.5"_s));
    m_ventana->tdbPrecios[5]->setValor(Decimal::Leer(u"60.1234"_s));
}

void tst_frmArticulos::AgregarImpuesto(const QString &tipo, const QString &impuesto, const QString &factor,
                                       const QString &tasa)
{
    // Chosen in this order because each choice narrows the next list, as rangoDeTasa shows; an
    // Exento row takes no rate, so an empty tasa is skipped.
    Elegir(m_ventana->txtTipoImpuesto, tipo);
    Elegir(m_ventana->txtImpuesto, impuesto);
    Elegir(m_ventana->txtTipoFactor, factor);
    if (!tasa.isEmpty())
        Elegir(m_ventana->txtTasaOCuota, tasa);
    QTest::mouseClick(m_ventana->cmdAgregaImpuesto, Qt::LeftButton);
}

void tst_frmArticulos::tasasAlCargar()
{
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    // Every rate of the catalog, ranges by their top, before a tax is chosen.
    QComboBox *tasas = m_ventana->txtTasaOCuota;
    // The list holds one entry per row of the rate catalog.
    QCOMPARE(tasas->count(), ValorEntero(u"SELECT COUNT(*) FROM CAT_TASAOCUOTA"_s));
    QVERIFY(tasas->count() > 1);
    for (const QString &tasa : {u"0.160000"_s, u"0.080000"_s})
        QVERIFY2(tasas->findText(tasa) >= 0, qPrintable(tasa));
    // Nothing is selected until a tax is chosen.
    QCOMPARE(tasas->currentIndex(), -1);
}

void tst_frmArticulos::descripcionLimitada()
{
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    QPlainTextEdit *descripcion = m_ventana->txtDescripcion;
    // 1600 letters typed, 1500 kept, all in capitals.
    Teclear(descripcion, QString(1600, u'a'));
    QCOMPARE(descripcion->toPlainText(), QString(1500, u'A'));

    // Pasted into the middle: the box still ends at its column's 1,500.
    descripcion->clear();
    Teclear(descripcion, u"inicio"_s);
    QApplication::clipboard()->setText(QString(1600, u'B'));
    descripcion->moveCursor(QTextCursor::Start);
    descripcion->paste();
    // The pasted text goes before "inicio" and is cut so the total is still 1500.
    QCOMPARE(descripcion->toPlainText().size(), 1500);
    QVERIFY(descripcion->toPlainText().startsWith(QString(1499, u'B')));
}

void tst_frmArticulos::rangoDeTasa()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    QCOMPARE(m_ventana->lbltitulos->text(), u"Agregando un Artículo"_s);
    // The object of tax starts on its second entry.
    QCOMPARE(m_ventana->txtObjetoImp->currentText(), u"02 - Sí objeto de impuesto."_s);

    // Exento is offered only for a Traslado.
    Elegir(m_ventana->txtTipoImpuesto, u"Traslado"_s);
    QVERIFY(m_ventana->txtTipoFactor->findText(u"Exento"_s) >= 0);
    Elegir(m_ventana->txtTipoImpuesto, u"Retencion"_s);
    QCOMPARE(m_ventana->txtTipoFactor->findText(u"Exento"_s), -1);
    Elegir(m_ventana->txtImpuesto, u"IVA"_s);
    Elegir(m_ventana->txtTipoFactor, u"Tasa"_s);
    // Retencion of IVA by Tasa offers just the Rango entry.
    QCOMPARE(m_ventana->txtTasaOCuota->count(), 1);
    QVERIFY(!m_ventana->tdbRangoTasaOCuota->isEnabled());
    // "- - -" while no range is chosen, with the range box locked.
    QCOMPARE(m_ventana->lblRangoTasaOCuota->text(), u"- - -"_s);
    Elegir(m_ventana->txtTasaOCuota, u"Rango"_s);
    // The range runs from 0 to 0.16.
    QCOMPARE(m_ventana->lblRangoTasaOCuota->text(), u"0.000000 - 0.160000"_s);
    QVERIFY(m_ventana->tdbRangoTasaOCuota->isEnabled());
    QVERIFY(m_ventana->updArriba->isEnabled());

    CajaNumero *rango = m_ventana->tdbRangoTasaOCuota;
    // Down at the bottom of the range stays at 0.
    QTest::mouseClick(m_ventana->updAbajo, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal());
    // Each up adds 0.001: three clicks give 0.003.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(m_ventana->updArriba, Qt::LeftButton);
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.003"_s));
    // A value above the range is set to its top, 0.16, shown with six decimals.
    rango->setValor(Decimal::Leer(u"0.2"_s));
    QCOMPARE(rango->Valor(), Decimal::Leer(u"0.16"_s));
    QCOMPARE(rango->text(), u"0.160000"_s);

    // The range row is added with the chosen value.
    QTest::mouseClick(m_ventana->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(Renglones(m_ventana->MSFGImpuestosArticulo), QStringList{u"Retencion|IVA|Tasa|0.160000|"_s});
    // Joined so that any message of any icon shows up in the failure output.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno).join(u"; "_s), QString());
}

void tst_frmArticulos::filasDeImpuestos()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    QTableWidget *rejilla = m_ventana->MSFGImpuestosArticulo;
    // A rate typed that is no number is refused as an empty one.
    Elegir(m_ventana->txtTipoImpuesto, u"Traslado"_s);
    Elegir(m_ventana->txtImpuesto, u"IVA"_s);
    Elegir(m_ventana->txtTipoFactor, u"Tasa"_s);
    // Typed into the rate list's own box, not chosen from the list.
    TeclearEnLista(m_ventana->txtTasaOCuota, u"abc"_s);
    QTest::mouseClick(m_ventana->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{u"ZORVATCFDI | La Tasa O Cuota es requerido."_s});
    // RenglonesImpuesto counts the filled rows, so the refused rate left none.
    QCOMPARE(m_ventana->RenglonesImpuesto(), 0);
    mensajes.limpiar();

    AgregarImpuesto(u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    AgregarImpuesto(u"Traslado"_s, u"IVA"_s, u"Exento"_s, QString());
    // The Exento row is given a rate of 0.000000.
    QCOMPARE(Renglones(rejilla), (QStringList{u"Traslado|IVA|Tasa|0.160000|"_s, u"Traslado|IVA|Exento|0.000000|"_s}));
    QCOMPARE(m_ventana->RenglonesImpuesto(), 2);

    // Modificar takes the row back; Agregar rewrites it in place.
    rejilla->setCurrentCell(0, 0);
    QTest::mouseClick(m_ventana->cmdModificaImpuesto, Qt::LeftButton);
    QCOMPARE(m_ventana->txtTasaOCuota->currentText(), u"0.160000"_s);
    Elegir(m_ventana->txtTasaOCuota, u"0.080000"_s);
    QTest::mouseClick(m_ventana->cmdAgregaImpuesto, Qt::LeftButton);
    QCOMPARE(Renglones(rejilla), (QStringList{u"Traslado|IVA|Tasa|0.080000|"_s, u"Traslado|IVA|Exento|0.000000|"_s}));

    rejilla->setCurrentCell(1, 0);
    QTest::mouseClick(m_ventana->cmdEliminaImpuesto, Qt::LeftButton);
    rejilla->setCurrentCell(0, 0);
    QTest::mouseClick(m_ventana->cmdEliminaImpuesto, Qt::LeftButton);
    QCOMPARE(m_ventana->RenglonesImpuesto(), 0);
    // The grid keeps one empty row after both deletes, which RenglonesImpuesto does not count.
    QCOMPARE(rejilla->rowCount(), 1);
    // Only one message is shown across both deletes.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"ZORVATFAC (validando partidas) | No existen Impuestos"_s});
    // Rows never stored leave nothing to delete.
    QVERIFY(m_ventana->PartidasEliminadas().isEmpty());
}

void tst_frmArticulos::agregar()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    Llenar(u"MAR-1"_s);
    AgregarImpuesto(u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    AgregarImpuesto(u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.100000"_s);
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{u"Kantelo | Articulo Insertado Exitosamente"_s});
    // The window deletes itself after the save.
    QTRY_VERIFY(m_ventana.isNull());
    const qint32 id = ValorEntero(u"SELECT ID FROM ARTICULOS WHERE ARTICULO = 'MAR-1'"_s);
    QVERIFY(id > 0);
    // "acme", "ferre" and "pasillo 8" resolved to keys 70000, 4 and 8; the description is in
    // capitals, and TIPOARTICULO, OBJETOIMP and UNIDAD take M, 02 and PZA unless changed.
    QCOMPARE(Textos(u"SELECT CAST(MARCA AS TEXT) || '|' || CAST(SECCION AS TEXT) || '|' || CAST(UBICACION AS TEXT) "
                    u"|| '|' || TIPOARTICULO || '|' || CLAVEPRODSERV || '|' || CLAVEUNIDAD || '|' || OBJETOIMP || '|' "
                    u"|| DESCRIPCION || '|' || UNIDAD FROM ARTICULOS"_s),
             QStringList{u"70000|4|8|M|01010101|H87|02|MARTILLO DE UÑA|PZA"_s});
    // 60.1234 times 10000 gives 601234, so all four decimals were kept.
    QCOMPARE(Textos(u"SELECT CAST(CAST(PRECIO6 * 10000 AS INTEGER) AS TEXT) FROM ARTICULOS"_s),
             QStringList{u"601234"_s});
    // The taxes are numbered 1 and 2 in the order they were added.
    QCOMPARE(Guardados(id), (QStringList{u"1|Traslado|IVA|Tasa|160000"_s, u"2|Retencion|ISR|Tasa|100000"_s}));
}

void tst_frmArticulos::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    // What the clerk is shown: the leave of a box he typed in, then the
    // accept's refusal.
    QTest::addColumn<QStringList>("vistos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // An emptied brand was never left with a value, so only the accept's refusal appears.
        QTest::newRow(NombreFila(motor, "sin marca"))
            << motor << u"sin marca"_s << QStringList{u"Kantelo  | El campo Marcas es requerido"_s};
        QTest::newRow(NombreFila(motor, "marca que no existe"))
            << motor << u"marca que no existe"_s
            << QStringList{u"Kantelo | No existe esa Marca"_s + Senas(Mensajes::Icono::Ninguno),
                           u"Kantelo | No existe esa Marca"_s + Senas(Mensajes::Icono::Informacion)};
        // The leave says "Ubicación" and the accept "ubicación": the two texts differ in case.
        QTest::newRow(NombreFila(motor, "ubicacion que no existe"))
            << motor << u"ubicacion que no existe"_s
            << QStringList{u"Kantelo | No existe esa Ubicación"_s + Senas(Mensajes::Icono::Ninguno),
                           u"Kantelo | No existe esa ubicación"_s + Senas(Mensajes::Icono::Informacion)};
        QTest::newRow(NombreFila(motor, "clave fuera del catalogo"))
            << motor << u"clave fuera del catalogo"_s
            << QStringList{u"ZORVATFAC | La Clave Producto/Servicio no es Válido."_s};
        QTest::newRow(NombreFila(motor, "objeto 02 sin impuestos"))
            << motor << u"objeto 02 sin impuestos"_s
            << QStringList{
                   u"Validando Partida | Si el valor de Objeto De Imp es \"02 - Sí objeto de impuesto.\" se "
                   u"deben agregar Impuestos, si no agregará impuestos puede indicar el valor \"01 - No "
                   u"objeto "
                   u"de impuesto\" en el campo Objeto De Imp"_s};
        QTest::newRow(NombreFila(motor, "codigo repetido"))
            << motor << u"codigo repetido"_s
            << QStringList{u"Agregando Articulos ZORVATCFDi | Ya existe un producto con la misma clave de "
                           u"Articulo, Intente nuevamente"_s};
        // The euro sign has no Latin-1 code.
        QTest::newRow(NombreFila(motor, "codigo fuera de latin-1"))
            << motor << u"codigo fuera de latin-1"_s
            << QStringList{u"Kantelo | El código del Artículo tiene caracteres que no se pueden guardar ni "
                           u"imprimir"_s};
    }
}

void tst_frmArticulos::rechazos()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, vistos);
    // The one stored article, whose code "codigo repetido" reuses.
    QVERIFY(crearArticulo(u"MAR-1"_s) > 0);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    Llenar(caso == u"codigo repetido" ? u"MAR-1"_s : u"NUEVO"_s);
    // Every case but the one about taxes gets a valid tax, so only that case's fault is refused.
    if (caso != u"objeto 02 sin impuestos")
        AgregarImpuesto(u"Traslado"_s, u"IVA"_s, u"Tasa"_s, u"0.160000"_s);
    if (caso == u"sin marca")
        TeclearEnLista(m_ventana->txtNombreMarca, QString());
    else if (caso == u"marca que no existe")
        TeclearEnLista(m_ventana->txtNombreMarca, u"zeta"_s);
    else if (caso == u"ubicacion que no existe")
        TeclearEnLista(m_ventana->txtNombreUbicacion, u"pasillo 9"_s);
    else if (caso == u"clave fuera del catalogo")
        m_ventana->txtClaveProdServ->setText(u"99999999"_s);
    else if (caso == u"codigo fuera de latin-1")
        m_ventana->txtArticulo->setText(u"MAR€"_s); // pasted: the key filter never saw it
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QVERIFY(!m_ventana.isNull());
    // Nothing was saved: MAR-1 is still the only article and no tax row was written.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS_ARTICULOS"_s), 0);
}

void tst_frmArticulos::modificar()
{
    const qint32 id = crearArticulo(u"M1"_s, u"MARTILLO"_s,
                                    {{u"MARCA"_s, 70000}, {u"SECCION"_s, 4}, {u"UBICACION"_s, 8},
                                     {u"TIPOARTICULO"_s, u"S"_s}, {u"CLAVEPRODSERV"_s, u"01010101"_s},
                                     {u"CLAVEUNIDAD"_s, u"H87"_s}, {u"OBJETOIMP"_s, u"02"_s},
                                     {u"PRECIO"_s, u"12.5"_s}, {u"COSTOACUMULADO"_s, u"99.5"_s}});
    QVERIFY(id > 0);
    // Three stored taxes numbered 1, 2 and 3.
    QVERIFY(crearImpuestoArticulo(id, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    QVERIFY(crearImpuestoArticulo(id, 2, u"Retencion"_s, u"ISR"_s, u"0.1"_s));
    QVERIFY(crearImpuestoArticulo(id, 3, u"Traslado"_s, u"IVA"_s, u"0.08"_s));
    MensajesGrabadora mensajes;
    frmArticulos::VarMarca = 70000;
    frmArticulos::VarSeccion = 4;
    frmArticulos::VarUbicacion = 8;
    frmArticulos::TipoArt = u"S"_s;
    frmArticulos::ClArticulo = u"M1"_s;
    QVERIFY(Abrir(ReglasArticulo::Modificar, id));
    // Nothing handed over outlives the opening.
    QCOMPARE(frmArticulos::VarMarca, 0);
    QCOMPARE(frmArticulos::ClaveArt, 0);
    QCOMPARE(m_ventana->lbltitulos->text(), u"Modificando un Artículo"_s);
    QCOMPARE(m_ventana->txtNombreMarca->currentText(), u"ACME"_s);
    QCOMPARE(m_ventana->txtNombreUbicacion->currentText(), u"PASILLO 8"_s);
    QCOMPARE(m_ventana->txtTipoArticulo->currentText(), u"SERVICIOS"_s);
    QCOMPARE(m_ventana->txtDescripcion->toPlainText(), u"MARTILLO"_s);
    QCOMPARE(m_ventana->tdbPrecios[0]->Valor(), Decimal::Leer(u"12.5"_s));
    QVERIFY(!m_ventana->tdbClave->isEnabled());
    QCOMPARE(Renglones(m_ventana->MSFGImpuestosArticulo),
             (QStringList{u"Traslado|IVA|Tasa|0.160000|1"_s, u"Retencion|ISR|Tasa|0.100000|2"_s,
                          u"Traslado|IVA|Tasa|0.080000|3"_s}));

    // The user's choice of brand survives a later activation.
    TeclearEnLista(m_ventana->txtNombreMarca, u"no clasificado"_s);
    // Hiding and showing activates the window again.
    m_ventana->hide();
    m_ventana->show();
    QCoreApplication::processEvents();
    QCOMPARE(m_ventana->txtNombreMarca->currentText(), u"NO CLASIFICADO"_s);

    m_ventana->MSFGImpuestosArticulo->setCurrentCell(1, 0);
    QTest::mouseClick(m_ventana->cmdEliminaImpuesto, Qt::LeftButton);
    // Deleting a stored row records its PARTIDA, 2, for deletion on save.
    QCOMPARE(m_ventana->PartidasEliminadas(), QList<qint32>{2});
    // IEPS by Tasa with no rate chosen is refused, and no row is added.
    AgregarImpuesto(u"Traslado"_s, u"IEPS"_s, u"Tasa"_s, QString());
    QCOMPARE(mensajes.textos(), QStringList{u"La Tasa O Cuota es requerido."_s});
    mensajes.limpiar();
    AgregarImpuesto(u"Traslado"_s, u"IVA"_s, u"Exento"_s, QString());
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Articulo Actualizado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    // PARTIDA: the stored ones keep theirs, the new one takes the largest + 1.
    QCOMPARE(Guardados(id), (QStringList{u"1|Traslado|IVA|Tasa|160000"_s, u"3|Traslado|IVA|Tasa|80000"_s,
                                         u"4|Traslado|IVA|Exento|0"_s}));
    // The brand follows the user's choice, the type S is kept, and COSTOACUMULADO is untouched:
    // 99.5 times 100 gives 9950.
    QCOMPARE(Textos(u"SELECT CAST(MARCA AS TEXT) || '|' || TIPOARTICULO || '|' || "
                    u"CAST(CAST(COSTOACUMULADO * 100 AS INTEGER) AS TEXT) FROM ARTICULOS"_s),
             QStringList{u"1|S|9950"_s});
}

void tst_frmArticulos::claveConMovimientos()
{
    const qint32 id = crearArticulo(u"M1"_s, u"MARTILLO"_s,
                                    {{u"MARCA"_s, 1}, {u"SECCION"_s, 1}, {u"UBICACION"_s, 1},
                                     {u"CLAVEPRODSERV"_s, u"01010101"_s}, {u"CLAVEUNIDAD"_s, u"H87"_s},
                                     {u"OBJETOIMP"_s, u"01"_s}});
    // A movement of M1, which locks its code.
    QVERIFY(Ejecutar(u"INSERT INTO DETAMOVTOS (ARTICULO) VALUES ('M1')"_s));
    MensajesGrabadora mensajes;
    frmArticulos::VarMarca = 1;
    frmArticulos::VarSeccion = 1;
    frmArticulos::VarUbicacion = 1;
    frmArticulos::ClArticulo = u"M1"_s;
    QVERIFY(Abrir(ReglasArticulo::Modificar, id));
    m_ventana->txtArticulo->setText(u"M2"_s);
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | El Artículo M1 no se puede Modificar ya que cuenta con un Movimiento al "
                         u"Inventario."_s});
    // The refused code is set back to the stored M1.
    QCOMPARE(m_ventana->txtArticulo->text(), u"M1"_s);
    mensajes.limpiar();
    // Index 1 is PRECIO2; the rest of the article still saves with the code kept.
    m_ventana->tdbPrecios[1]->setValor(Decimal(7));
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"Articulo Actualizado Exitosamente"_s});
    QCOMPARE(Textos(u"SELECT ARTICULO || '|' || CAST(CAST(PRECIO2 AS INTEGER) AS TEXT) FROM ARTICULOS"_s),
             QStringList{u"M1|7"_s});
}

void tst_frmArticulos::precioRechazado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("tabulador"); // Tab pressed before the visit
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "otra subventana")) << motor << false;
        QTest::newRow(NombreFila(motor, "tabulador y otra subventana")) << motor << true;
    }
}

// A price with more decimals than the box keeps, left for another
// sub-window of the main area (after a Tab that told the refusal, or not):
// Aceptar, clicked on the way back, does not save the article with its old
// price while the box shows the new one; it gets the refusal, told once,
// and the price typed over it is the one saved.
void tst_frmArticulos::precioRechazado()
{
    QFETCH(bool, tabulador);
    const QString rechazo =
        u"\"12.34567\" lleva más de 4 decimales: escriba el número con 4 decimales como máximo."_s;
    MensajesGrabadora mensajes;
    QMdiArea area;
    ModVentanas::UsarArea(&area);
    // Restores the default even when a check returns early from the test.
    const auto sinArea = qScopeGuard([] { ModVentanas::UsarArea(nullptr); });
    QVERIFY(AbrirMartillo(u"12.5"_s));
    auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());
    QVERIFY(marco);
    // The area owns the line edit once it is added as a sub-window.
    auto *otra = new QLineEdit;
    QMdiSubWindow *otroMarco = area.addSubWindow(otra);
    // Side by side so the clicks below can reach both sub-windows.
    QVERIFY(DosSubventanas::LadoALado(area, marco, otroMarco));

    // The window closes once it saved.
    const QPointer<CajaNumero> precio = m_ventana->tdbPrecios[0];
    ClicPorLaVentana(precio);
    QCOMPARE(QApplication::focusWidget(), precio.data());
    // Ctrl+A selects the shown price so the typing replaces it.
    QTest::keyClick(precio, Qt::Key_A, Qt::ControlModifier);
    // Five decimals, one more than the box keeps.
    TeclearEnFoco(u"12.34567"_s);
    QCOMPARE(precio->text(), u"12.34567"_s);
    if (tabulador) {
        PulsarEnFoco(Qt::Key_Tab);
        QTRY_COMPARE(mensajes.textos(), QStringList{rechazo});
        QTRY_COMPARE(QApplication::focusWidget(), precio.data());
    }
    ClicPorLaVentana(otra);
    QCOMPARE(area.activeSubWindow(), otroMarco);
    QCOMPARE(QApplication::focusWidget(), otra);
    // Leaving for the other sub-window shows nothing new.
    QCOMPARE(mensajes.textos(), tabulador ? QStringList{rechazo} : QStringList());
    ClicPorLaVentana(m_ventana->cmdAceptar);
    QTRY_COMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{u"Kantelo | "_s + rechazo});
    QTRY_COMPARE(QApplication::focusWidget(), precio.data());
    QVERIFY(m_ventana);
    // Either way the refusal appears once in all.
    QCOMPARE(mensajes.textos(), QStringList{rechazo});
    QCOMPARE(precio->text(), u"12.34567"_s);
    // The refused price comes back selected, ready to be typed over.
    QCOMPARE(precio->selectedText(), u"12.34567"_s);
    QCOMPARE(FilasComparadas::Filas(u"SELECT PRECIO FROM ARTICULOS WHERE ARTICULO = 'M1'"_s),
             QList<QStringList>{{u"PRECIO=12.5"_s}});

    // Typed over the selection: four decimals are accepted and saved.
    TeclearEnFoco(u"12.3456"_s);
    ClicPorLaVentana(m_ventana->cmdAceptar);
    QCOMPARE(mensajes.textos(), (QStringList{rechazo, u"Articulo Actualizado Exitosamente"_s}));
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(FilasComparadas::Filas(u"SELECT PRECIO FROM ARTICULOS WHERE ARTICULO = 'M1'"_s),
             QList<QStringList>{{u"PRECIO=12.3456"_s}});
}

// A price the focus reaches by a click is typed over, not after: 100 typed
// into a price showing $100.00 is 100.
void tst_frmArticulos::precioSobreElMostrado()
{
    MensajesGrabadora mensajes;
    QVERIFY(AbrirMartillo(u"100"_s));
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    CajaNumero *precio = m_ventana->tdbPrecios[0];
    // The stored price is shown formatted, with a sign and two decimals.
    QCOMPARE(precio->text(), u"$100.00"_s);
    ClicPorLaVentana(precio);
    QCOMPARE(QApplication::focusWidget(), precio);
    TeclearEnFoco(u"100"_s);
    QCOMPARE(precio->text(), u"100"_s);
    ClicPorLaVentana(m_ventana->cmdAceptar);
    QCOMPARE(mensajes.textos(), QStringList{u"Articulo Actualizado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(FilasComparadas::Filas(u"SELECT PRECIO FROM ARTICULOS WHERE ARTICULO = 'M1'"_s),
             QList<QStringList>{{u"PRECIO=100"_s}});
}

void tst_frmArticulos::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("quedan");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // quedan is what ARTICULOS keeps after the answer.
        QTest::newRow(NombreFila(motor, "si")) << motor << true << QStringList{u"OTRO"_s};
        QTest::newRow(NombreFila(motor, "no")) << motor << false << QStringList{u"B1"_s, u"OTRO"_s};
    }
}

void tst_frmArticulos::eliminar()
{
    QFETCH(bool, si);
    QFETCH(QStringList, quedan);
    const qint32 id = crearArticulo(u"B1"_s);
    QVERIFY(crearArticulo(u"OTRO"_s) > 0);
    // One tax of B1, which must go with it on Si.
    QVERIFY(crearImpuestoArticulo(id, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    MensajesGrabadora mensajes;
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QVERIFY(Abrir(ReglasArticulo::Eliminar, id));
    QCOMPARE(m_ventana->lbltitulos->text(), u"Eliminando un Artículo"_s);
    QVERIFY(!m_ventana->txtArticulo->isEnabled());
    QVERIFY(!m_ventana->fraImpuestos->isEnabled());
    QVERIFY(m_ventana->cmdAceptar->isEnabled());
    // In delete mode the brand list is never loaded.
    QCOMPARE(m_ventana->txtNombreMarca->count(), 0);
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    // The question names the article's ID, not its code.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo),
             QStringList{u"Kantelo | ¿Desea Eliminar el Articulo con clave: "_s + QString::number(id) +
                         u" ? Presione Si para Eliminar ó No para Cancelar.."_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ARTICULO"_s), quedan);
    // On Si the article's tax row is deleted with it.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM IMPUESTOS_ARTICULOS"_s), si ? 0 : 1);
}

void tst_frmArticulos::cuentaContable_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<bool>("visible");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The account fields show only when the stored setting equals the RFC in VARSIS.
        QTest::newRow(NombreFila(motor, "sin ajuste")) << motor << QString() << false;
        QTest::newRow(NombreFila(motor, "otro rfc")) << motor << u"BBB010101BBB"_s << false;
        QTest::newRow(NombreFila(motor, "el rfc del emisor")) << motor << Rfc << true;
    }
}

void tst_frmArticulos::cuentaContable()
{
    QFETCH(QString, ajuste);
    QFETCH(bool, visible);
    frmArticulos::RfcCuentaContable().guardar(ajuste);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    // isVisible depends on the window being shown, which Abrir did.
    QCOMPARE(m_ventana->txtcuentacontable->isVisible(), visible);
    QCOMPARE(m_ventana->lblcuenta->isVisible(), visible);
    // The SAT catalogs fill the key searches.
    QVERIFY(m_ventana->cmdBuscarClaveProdServ->isEnabled());
    QVERIFY(m_ventana->cmdBuscarClaveUnidad->isEnabled());
    QVERIFY(m_ventana->TDBNUltimoCosto->isEnabled());
}

// The barcode button previews a label of the code as typed: Code 128 bars
// a decoder reads, the code printed under them, the preview's tools, Esc.
void tst_frmArticulos::etiqueta()
{
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    Teclear(m_ventana->txtArticulo, u"mza-1"_s);
    QTest::mouseClick(m_ventana->cmdCodigoBarras, Qt::LeftButton);
    QPointer<VisorReporte> visor = Etiqueta();
    QVERIFY(visor);
    // Deletes the preview even when a check fails first.
    const auto cerrar = qScopeGuard([&visor] { delete visor.data(); });
    QCOMPARE(visor->windowTitle(), u"Codigo de Barras"_s);
    // The preview's action number 5 is Exportar.
    QCOMPARE(visor->Accion(5)->text(), u"Exportar"_s);
    const Documento &documento = *visor->Pages();
    QCOMPARE(documento.paginas.size(), 1);
    QImage barras;
    QStringList textos;
    // Barcode1 gives an image element, the bars, and text elements, the code printed under them.
    for (const ElementoDocumento &e : documento.paginas.first().elementos) {
        if (e.control != u"Barcode1")
            continue;
        if (e.tipo == ElementoDocumento::Tipo::Imagen)
            barras = e.imagen;
        else if (e.tipo == ElementoDocumento::Tipo::Texto)
            textos << e.texto;
    }
    QCOMPARE(textos, QStringList{m_ventana->txtArticulo->text()});
    QVERIFY(!barras.isNull());
    // The reader returns bytes, so the code is compared as Latin-1.
    QCOMPARE(Leido(barras), m_ventana->txtArticulo->text().toLatin1());
    QTest::keyClick(visor, Qt::Key_Escape);
    // Esc either deletes the preview or hides it.
    QTRY_VERIFY(visor.isNull() || !visor->isVisible());
}

void tst_frmArticulos::codigoEntero_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("vecino"); // another article holds its first 20 characters
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Twenty-five characters, the width of the code's column.
        QTest::newRow(NombreFila(motor, "cifras")) << motor << u"1234567890123456789012345"_s << false;
        QTest::newRow(NombreFila(motor, "cifras con otro de sus 20 primeras"))
            << motor << u"1234567890123456789012345"_s << true;
        QTest::newRow(NombreFila(motor, "letras y signos con otro de sus 20 primeros"))
            << motor << u"TORNILLO-HEX/3.5X40MM+ACE"_s << true;
    }
}

// An article as the workbook import stores it, its code and description as
// long as their columns take and a price past what the price box takes,
// opened from the browser with Modificar and saved with Aceptar: all are
// shown and stored whole, and its label, printed at 203 and 300 dpi, scans as
// the whole code, never as another article's.
void tst_frmArticulos::codigoEntero()
{
    QFETCH(QString, codigo);
    QFETCH(bool, vecino);
    // The box takes no more, as the typing below shows.
    QCOMPARE(codigo.size(), 25);
    // The 28-character phrase repeated 60 times gives 1680, cut to 1499 and ended with an X: 1500,
    // the column's length, with the X showing the end is kept.
    const QString descripcion = u"TORNILLO HEXAGONAL DE ACERO "_s.repeated(60).left(1499) + u'X';
    const QVariantMap datos = {{u"MARCA"_s, 1},
                               {u"SECCION"_s, 1},
                               {u"UBICACION"_s, 1},
                               {u"CLAVEPRODSERV"_s, u"01010101"_s},
                               {u"CLAVEUNIDAD"_s, u"H87"_s},
                               {u"OBJETOIMP"_s, u"01"_s}};
    const Decimal precio = Decimal::Leer(u"123456789.5"_s);
    QVariantMap importado = datos;
    // Stored as the exact decimal text.
    importado.insert(u"PRECIO"_s, precio.Texto());
    const qint32 id = crearArticulo(codigo, descripcion, importado);
    QVERIFY(id > 0);
    QStringList codigos{codigo};
    if (vecino) {
        // A second article whose code is the first 20 characters of this one.
        QVERIFY(crearArticulo(codigo.left(20), u"OTRO"_s, datos) > 0);
        codigos << codigo.left(20);
    }
    // Sorted to match the ORDER BY of the read-back.
    codigos.sort();
    MensajesGrabadora mensajes;
    auto *rejilla = qobject_cast<FrmGridArticulos *>(ModVentanas::Mostrar(Rejilla));
    QVERIFY(rejilla);
    QTableView *filas = rejilla->DataGrid1;
    // The row whose column 1 holds the whole code.
    const int fila = int(FilasDe(filas, 1).indexOf(codigo));
    QVERIFY(fila >= 0);
    // Clicks that row's code cell so Modificar edits this article.
    QTest::mouseClick(filas->viewport(), Qt::LeftButton, {},
                      filas->visualRect(filas->model()->index(fila, 1)).center());
    QTest::mouseClick(rejilla->cmdModificar, Qt::LeftButton);
    m_ventana = qobject_cast<frmArticulos *>(ModVentanas::Abierta(Nombre));
    QVERIFY(m_ventana);
    QCoreApplication::processEvents(); // its first activation
    // The key box shows the article's ID.
    QCOMPARE(m_ventana->tdbClave->Valor(), Decimal(id));
    QCOMPARE(m_ventana->txtArticulo->text(), codigo);
    QCOMPARE(m_ventana->txtDescripcion->toPlainText().size(), descripcion.size());
    QCOMPARE(m_ventana->tdbPrecios[0]->Valor(), precio);
    // The box is as wide as its column: a key more is not taken.
    m_ventana->txtArticulo->setFocus();
    QTest::keyClick(m_ventana->txtArticulo, Qt::Key_End);
    // A 26th character is refused.
    Teclear(m_ventana->txtArticulo, u"z"_s);
    QCOMPARE(m_ventana->txtArticulo->text(), codigo);

    QTest::mouseClick(m_ventana->cmdCodigoBarras, Qt::LeftButton);
    {
        const QPointer<VisorReporte> visor = Etiqueta();
        QVERIFY(visor);
        const auto cerrar = qScopeGuard([&visor] { delete visor.data(); });
        // Printed at two printer resolutions, each must scan as the full 25 characters.
        for (const int ppp : {203, 300})
            QCOMPARE(Leido(Impresa(*visor->Pages(), ppp)), codigo.toLatin1());
    }

    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    // Both codes stored whole and unchanged.
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ARTICULO"_s), codigos);
    const QString guardada = Textos(u"SELECT DESCRIPCION FROM ARTICULOS WHERE ID = ?"_s, {id}).value(0);
    QCOMPARE(guardada.size(), descripcion.size());
    QCOMPARE(guardada, descripcion);
    // Read back with four decimals, the price equals the one imported.
    QCOMPARE(ModEstandar::LeerImporte(Valor(u"SELECT PRECIO FROM ARTICULOS WHERE ID = ?"_s, {id}), 4),
             precio);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Articulo Actualizado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
}

void tst_frmArticulos::listasAlEscribir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QStringList>("entradas"); // brands by description, the others by key
    QTest::addColumn<QString>("letra");
    QTest::addColumn<int>("marcada");
    QTest::addColumn<int>("clave");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Brands are listed by description, so ACME comes first; "n" marks entry 1, NO
        // CLASIFICADO, key 1.
        QTest::newRow(NombreFila(motor, "marca"))
            << motor << u"txtNombreMarca"_s << QStringList{u"ACME"_s, u"NO CLASIFICADO"_s} << u"n"_s << 1
            << 1;
        // Sections are listed by key, 1 then 4; "f" marks FERRETERIA, key 4.
        QTest::newRow(NombreFila(motor, "seccion"))
            << motor << u"txtNombreSeccion"_s << QStringList{u"NO CLASIFICADO"_s, u"FERRETERIA"_s} << u"f"_s
            << 1 << 4;
        // Locations by key, 1 then 8; "p" marks PASILLO 8, key 8.
        QTest::newRow(NombreFila(motor, "ubicacion"))
            << motor << u"txtNombreUbicacion"_s << QStringList{u"NO CLASIFICADO"_s, u"PASILLO 8"_s} << u"p"_s
            << 1 << 8;
    }
}

// Each catalog box drops its list open as the user types, the keys staying
// in the box: Escape closes the list, Enter looks the entry up.
void tst_frmArticulos::listasAlEscribir()
{
    QFETCH(QString, caja);
    QFETCH(QStringList, entradas);
    QFETCH(QString, letra);
    QFETCH(int, marcada);
    QFETCH(int, clave);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasArticulo::Agregar));
    auto *combo = m_ventana->findChild<CajaCatalogo *>(caja);
    QVERIFY(combo);
    QStringList textos;
    for (int i = 0; i < combo->count(); ++i)
        textos << combo->itemText(i);
    QCOMPARE(textos, entradas);
    // The window must be active for the keys to reach the box.
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    combo->setFocus();
    ListaDesplegable *lista = combo->Lista();
    QVERIFY(lista);
    // The first letter opens the list, marks the first entry it begins, and fills the box with
    // that entry.
    Teclear(combo, letra);
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), marcada);
    QCOMPARE(combo->currentText(), entradas.at(marcada));
    // The next letter still goes into the box.
    Teclear(combo, entradas.at(marcada).mid(1, 1));
    QCOMPARE(combo->currentText(), entradas.at(marcada));
    // The rest after the two typed letters is left selected: "fe" in FERRETERIA leaves "RRETERIA".
    QCOMPARE(combo->lineEdit()->selectedText(), entradas.at(marcada).mid(2));
    QCOMPARE(QApplication::focusWidget(), combo);
    // Esc closes only the list; the window stays open.
    QTest::keyClick(combo, Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QVERIFY(m_ventana->isVisible());
    // Enter looks up the key of the entry shown.
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->Clave(), clave);
    // No message is shown at any step.
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmArticulos)
#include "tst_frmArticulos.moc"
