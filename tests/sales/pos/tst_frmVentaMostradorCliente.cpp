#include "BaseDePrueba.h"
#include "DatosVentanaMostrador.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "sales/pos/frmVentaMostrador.h"

#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "core/ui/ListaDesplegable.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using Mensajes::Icono;

namespace {

// Keys typed one by one; "\b" is Backspace.
void Escribir(QComboBox *caja, const QString &teclas)
{
    TeclearConBorrado(caja->lineEdit(), teclas);
}

void Vaciar(QComboBox *caja)
{
    caja->lineEdit()->selectAll();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
}

} // namespace

// The counter sale's customer box: completion from its list, the address
// label, the two O'HARAs, and the customer it requires on leaving.
class tst_frmVentaMostradorCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void completarYVaciar_data() { AgregarMotores(); }
    void completarYVaciar();
    void nombresRepetidos_data() { AgregarMotores(); }
    void nombresRepetidos();
    void alSalir_data();
    void alSalir();
    void agregarSinCliente_data();
    void agregarSinCliente();

private:
    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmVentaMostrador> m_ventana;
};
KANTELO_PRUEBA(tst_frmVentaMostradorCliente)

void tst_frmVentaMostradorCliente::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    // The second O'HARA lives elsewhere.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'Otra calle' WHERE ID = (SELECT MAX(ID) FROM CLIENTES "
                     u"WHERE CONTRIBUYENTE = 'O''HARA')"_s));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = std::make_unique<frmVentaMostrador>();
    m_ventana->show();
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
}

void tst_frmVentaMostradorCliente::cleanup()
{
    // Closing asks nothing of a test that left lines behind.
    ModEstandar::PartidasMostrador = 0;
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_frmVentaMostradorCliente::completarYVaciar()
{
    frmVentaMostrador *f = m_ventana.get();
    QComboBox *caja = f->txtNombreCliente;
    caja->setFocus();
    Vaciar(caja);
    // An emptied box forgets the customer at once.
    QCOMPARE(caja->currentText(), QString());
    QCOMPARE(f->LblDireccion->text(), u"..."_s);
    QCOMPARE(f->IdCliente(), 0);

    // "pub" proposes the first name it begins, upper case first, and the
    // list shows with it marked; typing on replaces the proposal.
    ListaDesplegable *lista = CajaCliente::De(caja)->Lista();
    const int publico = caja->findText(u"PUBLICO EN GENERAL"_s, Qt::MatchExactly | Qt::MatchCaseSensitive);
    Escribir(caja, u"pub"_s);
    QCOMPARE(caja->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"LICO EN GENERAL"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(lista->Marcada(), publico);
    Escribir(caja, u"l"_s);
    QCOMPARE(caja->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(caja->lineEdit()->selectedText(), u"ICO EN GENERAL"_s);
    QCOMPARE(QApplication::focusWidget(), caja);
    // Backspace takes the proposal away and proposes nothing until the next
    // letter.
    Escribir(caja, u"\b"_s);
    QCOMPARE(caja->currentText(), u"PUBL"_s);
    QCOMPARE(lista->Marcada(), -1);
    Escribir(caja, u"i"_s);
    QCOMPARE(caja->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(lista->Marcada(), publico);
    // Escape closes the list only.
    QTest::keyClick(caja->lineEdit(), Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->currentText(), u"PUBLICO EN GENERAL"_s);
    QVERIFY(f->isVisible());
    // Typing reads nothing; Enter reads by the name alone, letter case
    // aside, and the last customer read stays.
    QCOMPARE(f->LblDireccion->text(), u"..."_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->LblDireccion->text(), u"Calle publico en general"_s);
    QCOMPARE(
        f->IdCliente(),
        Valor(u"SELECT MAX(ID) FROM CLIENTES WHERE UPPER(CONTRIBUYENTE) = 'PUBLICO EN GENERAL'"_s).toInt());
    QCOMPARE(caja->currentText(), u"publico en general"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// A pick reads the picked entry's customer; Enter reads by the name alone
// and the last customer of that name stays.
void tst_frmVentaMostradorCliente::nombresRepetidos()
{
    frmVentaMostrador *f = m_ventana.get();
    QComboBox *caja = f->txtNombreCliente;
    const qint32 primero = DatosVentanaMostrador::Cliente(u"O'HARA"_s);
    const qint32 segundo = Valor(u"SELECT MAX(ID) FROM CLIENTES WHERE CONTRIBUYENTE = 'O''HARA'"_s).toInt();
    QVERIFY(primero != segundo);
    const int entrada = caja->findData(primero);
    caja->setCurrentIndex(entrada);
    Q_EMIT caja->activated(entrada);
    QCOMPARE(f->IdCliente(), primero);
    QCOMPARE(f->LblDireccion->text(), u"Calle O'HARA"_s);

    caja->setFocus();
    Vaciar(caja);
    Escribir(caja, u"o'h"_s);
    QCOMPARE(caja->currentText(), u"O'HARA"_s);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->IdCliente(), segundo);
    QCOMPARE(f->LblDireccion->text(), u"Otra calle"_s);
    QCOMPARE(caja->currentText(), u"O'HARA"_s);
}

void tst_frmVentaMostradorCliente::alSalir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    QTest::addColumn<QString>("direccion");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nadie")) << motor << u"NADIE"_s << false << u"..."_s;
        QTest::newRow(NombreFila(motor, "vacio")) << motor << QString() << false << u"..."_s;
        QTest::newRow(NombreFila(motor, "apostrofo")) << motor << u"O'HARA"_s << true << u"Otra calle"_s;
        QTest::newRow(NombreFila(motor, "otra caja de letra"))
            << motor << u"publico en general"_s << true << u"Calle publico en general"_s;
    }
}

// Leaving the box needs a customer: none found keeps the focus in the box,
// marked, with the message; one found is written and the mark goes.
void tst_frmVentaMostradorCliente::alSalir()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    QFETCH(QString, direccion);
    frmVentaMostrador *f = m_ventana.get();
    QComboBox *caja = f->txtNombreCliente;
    const QColor normal = Fondo(caja);
    caja->setFocus();
    Vaciar(caja);
    caja->setEditText(texto);
    f->txtArticulo->setFocus();
    QTRY_VERIFY(caja->hasFocus() != aceptado);
    QCOMPARE(f->LblDireccion->text(), direccion);
    if (!aceptado) {
        QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion),
                 QStringList{u"Kantelo | Seleccione un cliente válido"_s});
        QCOMPARE(Fondo(caja), MarcasCaja::Rechazado);
        QCOMPARE(f->IdCliente(), 0);
        // A valid customer then clears the mark.
        caja->setEditText(u"NIVEL CERO"_s);
        f->txtArticulo->setFocus();
        QTRY_VERIFY(f->txtArticulo->hasFocus());
        QCOMPARE(f->LblDireccion->text(), u"Calle NIVEL CERO"_s);
        QCOMPARE(f->IdCliente(), DatosVentanaMostrador::Cliente(u"NIVEL CERO"_s));
    } else {
        QCOMPARE(m_mensajes->textos(), QStringList{});
        // By the name alone, letter case aside: the last customer read.
        QCOMPARE(
            f->IdCliente(),
            Valor(u"SELECT MAX(ID) FROM CLIENTES WHERE UPPER(CONTRIBUYENTE) = UPPER(?)"_s, {texto}).toInt());
    }
    QCOMPARE(Fondo(caja), normal);

    // The close button is let through unchecked.
    caja->setFocus();
    Vaciar(caja);
    m_mensajes->limpiar();
    f->CmdSalir->setFocus();
    QVERIFY(f->CmdSalir->hasFocus());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmVentaMostradorCliente::agregarSinCliente_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("porLista");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "caja vaciada, doble clic")) << motor << QString() << true;
        QTest::newRow(NombreFila(motor, "caja vaciada, agregar")) << motor << QString() << false;
        QTest::newRow(NombreFila(motor, "nombre de nadie, doble clic")) << motor << u"NADIE"_s << true;
        QTest::newRow(NombreFila(motor, "nombre de nadie, agregar")) << motor << u"NADIE"_s << false;
    }
}

// The matches were listed for a customer, then the box lost it: an article
// added by its code is refused with a message, with no price asked for and
// no line made. The list is not even reached: the click that would leave
// the box for it is refused by the box, and the double-click after it
// picks nothing. A customer chosen again sells.
void tst_frmVentaMostradorCliente::agregarSinCliente()
{
    QFETCH(QString, texto);
    QFETCH(bool, porLista);
    frmVentaMostrador *f = m_ventana.get();
    QComboBox *caja = f->txtNombreCliente;
    QTest::keyClicks(f->txtArticulo, u"A1"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    // From the list the clerk goes back to the customer.
    f->MSFGPartidas->setFocus();
    caja->setFocus();
    QVERIFY(caja->hasFocus());
    if (texto.isEmpty()) {
        Vaciar(caja);
    } else {
        caja->lineEdit()->selectAll();
        QTest::keyClicks(caja->lineEdit(), texto);
    }
    QCOMPARE(caja->currentText(), texto);
    m_mensajes->limpiar();
    if (porLista) {
        const QPoint celda = f->MSFGPartidas->visualRect(f->MSFGPartidas->model()->index(0, 0)).center();
        // The press a double-click starts with, then the double-click.
        QTest::mouseClick(f->MSFGPartidas->viewport(), Qt::LeftButton, {}, celda);
        QTest::mouseDClick(f->MSFGPartidas->viewport(), Qt::LeftButton, {}, celda);
    } else {
        f->LlenarTabla(u"A1"_s);
    }
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 0);
    if (porLista) {
        // Each press that tries to leave the box meets its refusal.
        QStringList textos = m_mensajes->textos();
        textos.removeDuplicates();
        QCOMPARE(textos, QStringList{u"Seleccione un cliente válido"_s});
        QTRY_COMPARE(QApplication::focusWidget(), caja);
    } else {
        QCOMPARE(Vistos(*m_mensajes, Icono::Informacion),
                 QStringList{u"Kantelo | Primero seleccione un Cliente..."_s});
    }

    const int publico = caja->findText(u"PUBLICO EN GENERAL"_s, Qt::MatchExactly | Qt::MatchCaseSensitive);
    CajaCliente::De(caja)->Seleccionar(publico);
    m_mensajes->limpiar();
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

#include "tst_frmVentaMostradorCliente.moc"
