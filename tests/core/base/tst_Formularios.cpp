/*
 * Exercises the form helpers in ModEstandar against real Qt widgets through data-driven QTest
 * slots. Each *_data slot builds a table of rows, and its partner slot fetches one row, builds a
 * window, calls the helper and compares what the widgets hold afterwards. The validation tests
 * show their window and wait until it is active, because they check which widget ends up with the
 * focus; the clearing and disabling tests never show a window. CrearControl puts one
 * write/read-as-text interface over many widget kinds, so a single table can cover them all. Two
 * tests add a child QDialog to check that the helpers stay within the window they are given.
 */
#include "Pruebas.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarFormularios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QColor AmarilloClaro(255, 255, 128); // &H80FFFF
const QColor Blanco(255, 255, 255);

// Sets only the Base role, the background of editable boxes, so a test can start from a colour
// that the helper must then replace.
void Pintar(QWidget *caja, const QColor &color)
{
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Base, color);
    caja->setPalette(paleta);
}

// Returns false if the window is not active within QTest's default timeout; focus checks would
// mean nothing then, so callers wrap this in QVERIFY.
bool MostrarActiva(QWidget *ventana)
{
    ventana->show();
    ventana->activateWindow();
    return QTest::qWaitForWindowActive(ventana);
}

// A control of the kind the row names, with its value written and read as text.
struct Control {
    // Null when CrearControl does not know the kind, and the two functions are empty then, so
    // tests check this before calling them.
    QWidget *widget = nullptr;
    std::function<void(const QString &)> escribir;
    std::function<QString()> leer;
};

// Matches tipo exactly and case-sensitively; an unknown tipo returns a default Control. Each
// lambda captures the raw widget pointer, so the Control is usable only while padre, which owns
// the widget, is alive.
Control CrearControl(const QString &tipo, QWidget *padre)
{
    Control c;
    if (tipo == QLatin1String("linea") || tipo == QLatin1String("linea de solo lectura")) {
        auto *w = new QLineEdit(padre);
        // Read-only for every tipo except exactly "linea", which within this branch means "linea
        // de solo lectura".
        w->setReadOnly(tipo != QLatin1String("linea"));
        c = {w, [w](const QString &v) { w->setText(v); }, [w] { return w->text(); }};
    } else if (tipo == QLatin1String("multilinea")) {
        auto *w = new QPlainTextEdit(padre);
        c = {w, [w](const QString &v) { w->setPlainText(v); }, [w] { return w->toPlainText(); }};
    } else if (tipo == QLatin1String("texto enriquecido")) {
        auto *w = new QTextEdit(padre);
        c = {w, [w](const QString &v) { w->setPlainText(v); }, [w] { return w->toPlainText(); }};
    } else if (tipo == QLatin1String("entero")) {
        auto *w = new QSpinBox(padre);
        // Without this range the default 0 to 99 would clamp the row values before clearing, and
        // the check that the written value took would fail.
        w->setRange(-1000, 100000);
        c = {w, [w](const QString &v) { w->setValue(v.toInt()); },
             [w] { return QString::number(w->value()); }};
    } else if (tipo == QLatin1String("decimal")) {
        auto *w = new QDoubleSpinBox(padre);
        // Same reason as for the spin box: with the default range the row "-3" would read back as
        // "0" before LimpiarCajasTexto even runs.
        w->setRange(-1000, 100000);
        // QString::number drops a zero fraction, so 16.0 reads "16" and matches the row text.
        c = {w, [w](const QString &v) { w->setValue(v.toDouble()); },
             [w] { return QString::number(w->value()); }};
    } else if (tipo == QLatin1String("CajaNumero")) {
        // Its value as text, "" while it holds none; a value whose box
        // shows nothing reads "sin texto".
        auto *w = new CajaNumero(padre);
        w->setPatron(QStringLiteral("$###,###,##0.00"));
        c = {w,
             [w](const QString &v) {
                 // An empty row value clears the box instead of parsing "", so the "vacía" row
                 // starts from no value at all.
                 if (v.isEmpty())
                     w->Limpiar();
                 else
                     w->setValor(Decimal::Leer(v));
             },
             [w] {
                 if (w->Vacia())
                     return QString();
                 // The check depends on Normalizado().Texto() giving back the row's own text, as
                 // "1053.3" for the first CajaNumero row; no row expects "sin texto", so that
                 // state fails visibly.
                 return w->text().isEmpty() ? QStringLiteral("sin texto") : w->Valor().Normalizado().Texto();
             }};
    } else if (tipo == QLatin1String("fecha")) {
        auto *w = new QDateEdit(padre);
        // A fixed display format makes text() return the same ISO form the row writes, as
        // "2024-05-01", whatever the system locale.
        w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        c = {w, [w](const QString &v) { w->setDate(QDate::fromString(v, Qt::ISODate)); },
             [w] { return w->text(); }};
    } else if (tipo == QLatin1String("combo editable")) {
        auto *w = new QComboBox(padre);
        w->setEditable(true);
        // The typed test text differs from this item; on an editable combo currentText reports the
        // typed text.
        w->addItem(QStringLiteral("601 - General de Ley Personas Morales"));
        c = {w, [w](const QString &v) { w->setEditText(v); }, [w] { return w->currentText(); }};
    } else if (tipo == QLatin1String("etiqueta")) {
        auto *w = new QLabel(padre);
        c = {w, [w](const QString &v) { w->setText(v); }, [w] { return w->text(); }};
    } else if (tipo == QLatin1String("casilla")) {
        auto *w = new QCheckBox(padre);
        // Only the text "1" checks the box; QString::number of the bool reads back "1" or "0".
        c = {w, [w](const QString &v) { w->setChecked(v == QLatin1String("1")); },
             [w] { return QString::number(w->isChecked()); }};
    }
    return c;
}

} // namespace

class tst_Formularios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soloNumerosYComas_data();
    void soloNumerosYComas();
    void campoRequerido_data();
    void campoRequerido();
    void campoRequeridoEnOtraPestana();
    void limpiarCajasTexto_data();
    void limpiarCajasTexto();
    void limpiarNoTocaOtraVentana();
    void deshabilitarControles_data();
    void deshabilitarControles();
};

// Only ASCII digits and commas are kept, so "1.5" becomes "15" and "01, 02" becomes "01,02". When
// nothing would be kept, the input comes back unchanged, yet "a, b" keeps its comma and returns
// ",".
void tst_Formularios::soloNumerosYComas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("lista de formas de pago") << "01,02" << "01,02";
    QTest::newRow("blanco tras la coma") << "01, 02" << "01,02";
    QTest::newRow("clave y palabra") << "04 Tarjeta" << "04";
    QTest::newRow("solo palabras se devuelve igual") << "EFECTIVO" << "EFECTIVO";
    QTest::newRow("texto vacío") << "" << "";
    QTest::newRow("el punto decimal no se conserva") << "1.5" << "15";
    QTest::newRow("solo una coma") << "a, b" << ",";
    QTest::newRow("dígitos de otra escritura no cuentan") << "٣ pagos" << "٣ pagos";
}

void tst_Formularios::soloNumerosYComas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ModEstandar::SoloNumerosYComas(texto), esperado);
}

// A non-empty mensaje also means the helper should report the box empty. The expected field name
// is objectName without its first three characters, so "txtNombre" gives "Nombre". Text made only
// of blanks, including newlines in a multiline box, counts as empty.
void tst_Formularios::campoRequerido_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("multilinea");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje"); // empty: the box is filled, no warning
    QTest::addColumn<QString>("titulo");
    QTest::newRow("vacía") << "txtNombre" << false << ""
                           << "El campo Nombre es requerido" << "ZORVATFAC (Validando  el campo Nombre)";
    QTest::newRow("solo blancos")
        << "txtCodigoPostal" << false << "   "
        << "El campo CodigoPostal es requerido" << "ZORVATFAC (Validando  el campo CodigoPostal)";
    QTest::newRow("nombre de tres letras") << "txt" << false << ""
                                           << "El campo  es requerido" << "ZORVATFAC (Validando  el campo )";
    // A name shorter than three characters must not break the name extraction; it also yields an
    // empty name.
    QTest::newRow("nombre de dos letras") << "tx" << false << " "
                                          << "El campo  es requerido" << "ZORVATFAC (Validando  el campo )";
    QTest::newRow("con texto entre blancos") << "txtRFC" << false << "  XAXX010101000 " << "" << "";
    QTest::newRow("un carácter") << "txtPais" << false << "M" << "" << "";
    QTest::newRow("multilínea con saltos de línea")
        << "txtNotas" << true << "\n \n"
        << "El campo Notas es requerido" << "ZORVATFAC (Validando  el campo Notas)";
    QTest::newRow("multilínea con texto") << "txtNotas" << true << "\nentregar en bodega" << "" << "";
}

void tst_Formularios::campoRequerido()
{
    QFETCH(QString, nombre);
    QFETCH(bool, multilinea);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(QString, titulo);
    QWidget ventana;
    auto *diseno = new QVBoxLayout(&ventana);
    // Holds the focus before the call, so the test can see whether the helper moves focus to the
    // checked box.
    auto *otra = new QLineEdit(&ventana);
    diseno->addWidget(otra);
    QWidget *caja = nullptr;
    if (multilinea) {
        auto *notas = new QPlainTextEdit(texto, &ventana);
        caja = notas;
    } else {
        caja = new QLineEdit(texto, &ventana);
    }
    caja->setObjectName(nombre);
    diseno->addWidget(caja);
    // Gray is neither expected colour, so both the yellow check and the white check prove that the
    // helper set the colour itself.
    Pintar(caja, Qt::gray);
    QVERIFY(MostrarActiva(&ventana));
    otra->setFocus();
    // Delivers the focus change before validating, so the focus check afterwards reflects only the
    // helper's action.
    QCoreApplication::processEvents();

    // Created after setup and just before the call; the test expects it to hold exactly the one
    // warning this validation raises, or none.
    MensajesGrabadora grabadora;
    // The casts match how the box was built above. The helper returns true when the box is empty,
    // which is compared with a non-empty mensaje below.
    const bool vacia = multilinea ? ModEstandar::ValidarCampoRequerido(static_cast<QPlainTextEdit *>(caja))
                                  : ModEstandar::ValidarCampoRequerido(static_cast<QLineEdit *>(caja));
    // Lets any focus change requested by the helper take effect before focusWidget is read.
    QCoreApplication::processEvents();

    QCOMPARE(vacia, !mensaje.isEmpty());
    if (vacia) {
        QCOMPARE(Fondo(caja), AmarilloClaro);
        QCOMPARE(grabadora.mensajes().size(), 1);
        const auto &aviso = grabadora.mensajes().first();
        QCOMPARE(aviso.texto, mensaje);
        QCOMPARE(aviso.titulo, titulo);
        QCOMPARE(aviso.icono, Mensajes::Icono::Exclamacion);
        QCOMPARE(aviso.botones, Mensajes::Botones::Aceptar);
        QCOMPARE(QApplication::focusWidget(), caja);
    } else {
        QCOMPARE(Fondo(caja), Blanco);
        QVERIFY(grabadora.mensajes().isEmpty());
        QCOMPARE(QApplication::focusWidget(), otra);
    }
    // The helper must not trim or otherwise change the text, blanks included.
    QCOMPARE(texto, multilinea ? static_cast<QPlainTextEdit *>(caja)->toPlainText()
                               : static_cast<QLineEdit *>(caja)->text());
}

// The box is on a tab page that is not showing: the page comes forward so
// that the box can take the focus; filled in, the box turns white again.
void tst_Formularios::campoRequeridoEnOtraPestana()
{
    QTabWidget ventana;
    auto *general = new QWidget;
    auto *otra = new QLineEdit(general);
    auto *direccion = new QWidget;
    auto *grupo = new QGroupBox(direccion);
    // Nested in a group box on the second page, so the page has to be found above the box's direct
    // parent.
    auto *caja = new QLineEdit(grupo);
    caja->setObjectName(QStringLiteral("txtColonia"));
    ventana.addTab(general, QStringLiteral("General"));
    ventana.addTab(direccion, QStringLiteral("Dirección"));
    QVERIFY(MostrarActiva(&ventana));
    otra->setFocus();
    QCoreApplication::processEvents();

    MensajesGrabadora grabadora;
    QVERIFY(ModEstandar::ValidarCampoRequerido(caja));
    QCoreApplication::processEvents();
    // Index 1 is the Dirección page; the first added page was current before the call.
    QCOMPARE(ventana.currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), caja);
    QCOMPARE(grabadora.textos(), QStringList{QStringLiteral("El campo Colonia es requerido")});
    QCOMPARE(Fondo(caja), AmarilloClaro);

    caja->setText(QStringLiteral("Centro"));
    QVERIFY(!ModEstandar::ValidarCampoRequerido(caja));
    QCOMPARE(Fondo(caja), Blanco);
    // The second, successful validation raises no warning, so the count stays at one.
    QCOMPARE(grabadora.mensajes().size(), 1);
}

// LimpiarCajasTexto empties line and multiline boxes, read-only included, unless tagged Descuento,
// INGRESOPOR, DescripRet1 or DescripRet2. It sets numeric boxes to zero unless tagged Impuesto.
// Tags match case-insensitively but whole, so "Descuentos" protects nothing. Rich text, dates,
// combos, labels and checkboxes are left as they were.
void tst_Formularios::limpiarCajasTexto_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("despues");
    QTest::newRow("caja sin tag se vacía") << "linea" << "" << "ABC" << "";
    QTest::newRow("Descuento se conserva") << "linea" << "Descuento" << "10" << "10";
    QTest::newRow("descuento en minúsculas se conserva") << "linea" << "descuento" << "10" << "10";
    QTest::newRow("INGRESOPOR se conserva") << "linea" << "INGRESOPOR" << "Juan" << "Juan";
    QTest::newRow("DescripRet1 se conserva") << "linea" << "DescripRet1" << "ISR" << "ISR";
    QTest::newRow("DescripRet2 se conserva") << "linea" << "DescripRet2" << "IVA" << "IVA";
    QTest::newRow("Impuesto no protege una caja de texto") << "linea" << "Impuesto" << "16" << "";
    QTest::newRow("tag parecido se vacía") << "linea" << "Descuentos" << "5" << "";
    QTest::newRow("solo lectura se vacía") << "linea de solo lectura" << "" << "ABC" << "";
    QTest::newRow("multilínea se vacía") << "multilinea" << "" << "a\nb" << "";
    QTest::newRow("multilínea DescripRet2 se conserva") << "multilinea" << "DescripRet2" << "a\nb" << "a\nb";
    QTest::newRow("texto enriquecido no se toca") << "texto enriquecido" << "" << "nota" << "nota";
    QTest::newRow("entero sin tag a cero") << "entero" << "" << "5" << "0";
    QTest::newRow("decimal sin tag a cero") << "decimal" << "" << "16.5" << "0";
    QTest::newRow("decimal negativo a cero") << "decimal" << "" << "-3" << "0";
    QTest::newRow("decimal Impuesto se conserva") << "decimal" << "Impuesto" << "16" << "16";
    QTest::newRow("entero impuesto en minúsculas se conserva") << "entero" << "impuesto" << "8" << "8";
    QTest::newRow("Descuento no protege una caja numérica") << "decimal" << "Descuento" << "3" << "0";
    QTest::newRow("CajaNumero sin tag a cero") << "CajaNumero" << "" << "1053.3" << "0";
    // A CajaNumero holding no value still ends at zero, read as "0" and not "".
    QTest::newRow("CajaNumero vacía a cero") << "CajaNumero" << "" << "" << "0";
    QTest::newRow("CajaNumero Impuesto se conserva") << "CajaNumero" << "Impuesto" << "16" << "16";
    QTest::newRow("CajaNumero IMPUESTO se conserva") << "CajaNumero" << "IMPUESTO" << "8" << "8";
    QTest::newRow("Descuento no protege una CajaNumero") << "CajaNumero" << "Descuento" << "3" << "0";
    QTest::newRow("fecha no se toca") << "fecha" << "" << "2024-05-01" << "2024-05-01";
    QTest::newRow("combo editable no se toca") << "combo editable" << "" << "603 - Otro" << "603 - Otro";
    QTest::newRow("etiqueta no se toca") << "etiqueta" << "" << "Nombre:" << "Nombre:";
    QTest::newRow("casilla no se toca") << "casilla" << "" << "1" << "1";
}

void tst_Formularios::limpiarCajasTexto()
{
    QFETCH(QString, tipo);
    QFETCH(QString, tag);
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    QWidget ventana;
    auto *marco = new QGroupBox(&ventana); // controls inside containers count too
    const Control control = CrearControl(tipo, marco);
    QVERIFY(control.widget);
    // Untagged rows test a widget without the property at all, not one set to an empty value.
    if (!tag.isEmpty())
        control.widget->setProperty(ModEstandar::PropiedadTag, tag);
    control.escribir(antes);
    // Confirms the write took, so a later mismatch comes from LimpiarCajasTexto and not from the
    // widget refusing the value.
    QCOMPARE(control.leer(), antes);
    ModEstandar::LimpiarCajasTexto(&ventana);
    QCOMPARE(control.leer(), despues);
}

// A QDialog parented to the window is its own top-level window; its box must keep "dos" even
// though it is a descendant of ventana.
void tst_Formularios::limpiarNoTocaOtraVentana()
{
    QWidget ventana;
    auto *propia = new QLineEdit(QStringLiteral("uno"), &ventana);
    auto *selector = new QDialog(&ventana);
    auto *ajena = new QLineEdit(QStringLiteral("dos"), selector);
    ModEstandar::LimpiarCajasTexto(&ventana);
    QCOMPARE(propia->text(), QString());
    QCOMPARE(ajena->text(), QStringLiteral("dos"));
}

// Ranges of PropiedadTabIndex are inclusive. A label is never disabled, even at index 2. Controls
// without the property and the dialog's box at index 0 are never touched. An inverted or negative
// range disables nothing, and txtNotas appears in every list because it starts disabled.
void tst_Formularios::deshabilitarControles_data()
{
    QTest::addColumn<int>("primero");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QStringList>("deshabilitados"); // txtNotas starts disabled
    QTest::newRow("0 a 0: solo la clave") << 0 << 0 << QStringList{"txtClave", "txtNotas"};
    QTest::newRow("0 a 3: la etiqueta sigue habilitada")
        << 0 << 3 << QStringList{"cmbSucursal", "txtClave", "txtNombre", "txtNotas"};
    QTest::newRow("3 a 4: dentro del marco") << 3 << 4 << QStringList{"tdbImporte", "txtNombre", "txtNotas"};
    QTest::newRow("5 a 100: el resto") << 5 << 100 << QStringList{"chkActivo", "cmdGuardar", "txtNotas"};
    QTest::newRow("0 a 7: todo menos etiqueta y controles sin índice")
        << 0 << 7
        << QStringList{"chkActivo", "cmbSucursal", "cmdGuardar", "tdbImporte", "txtClave", "txtNombre",
                       "txtNotas"};
    QTest::newRow("primero mayor que el último: nada") << 3 << 1 << QStringList{"txtNotas"};
    QTest::newRow("negativos: nada") << -5 << -1 << QStringList{"txtNotas"};
}

void tst_Formularios::deshabilitarControles()
{
    QFETCH(int, primero);
    QFETCH(int, ultimo);
    QFETCH(QStringList, deshabilitados);
    QWidget ventana;
    auto *marco = new QGroupBox(&ventana);
    marco->setObjectName(QStringLiteral("fraDatos"));
    QList<QWidget *> creados;
    // Keeps every created control in a fixed list for the check below; a negative indice leaves
    // the property unset entirely.
    const auto poner = [&creados](QWidget *control, const char *nombre, int indice) {
        creados.append(control);
        control->setObjectName(QLatin1String(nombre));
        if (indice >= 0)
            control->setProperty(ModEstandar::PropiedadTabIndex, indice);
    };
    poner(new QLineEdit(&ventana), "txtClave", 0);
    poner(new QComboBox(&ventana), "cmbSucursal", 1);
    poner(new QLabel(&ventana), "lblNombre", 2);
    poner(new QLineEdit(marco), "txtNombre", 3);
    poner(new QDoubleSpinBox(marco), "tdbImporte", 4);
    poner(new QCheckBox(&ventana), "chkActivo", 5);
    auto *notas = new QLineEdit(&ventana);
    poner(notas, "txtNotas", 6);
    notas->setEnabled(false);
    poner(new QPushButton(&ventana), "cmdGuardar", 7);
    poner(new QLineEdit(&ventana), "txtSinIndice", -1);
    auto *selector = new QDialog(&ventana);
    poner(new QLineEdit(selector), "txtDeOtraVentana", 0);

    // The table's bounds, from -5 to 100, all fit in qint16.
    ModEstandar::DeshabilitarControles(&ventana, qint16(primero), qint16(ultimo));

    QStringList obtenidos;
    for (const QWidget *control : std::as_const(creados)) {
        if (!control->isEnabled())
            obtenidos.append(control->objectName());
    }
    // Sorting makes the check independent of creation order; the expected lists are written
    // already sorted.
    obtenidos.sort();
    QCOMPARE(obtenidos, deshabilitados);
}

KANTELO_PRUEBA(tst_Formularios)
#include "tst_Formularios.moc"
