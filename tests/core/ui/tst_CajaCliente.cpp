#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/MensajesGrabadora.h"
#include "core/ui/CajaCliente.h"
#include "core/ui/ListaDesplegable.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// The customer box with the keyboard: its list drops open as the clerk
// types and follows the completion, the keys stay in the box, the arrows
// and a click pick, Enter looks up and Escape closes.
class tst_CajaCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listaAlEscribir_data();
    void listaAlEscribir();

private:
    QComboBox *Nueva(CajaCliente::Miembro miembro);
    QStringList Entradas() const;

    BaseDePrueba m_base;
    QPointer<QWidget> m_ventana;
    QComboBox *m_caja = nullptr;
    QLineEdit *m_otra = nullptr;
    bool m_borrando = false;
    QList<qint32> m_escritos; // the customers the look-ups wrote, in order
    QHash<QString, qint32> m_ids;
};

void tst_CajaCliente::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // The look-up reads the receptor's regime, a column the upgrade adds.
    QVERIFY(Ejecutar(u"ALTER TABLE CLIENTES ADD RegimenFiscalReceptor VARCHAR(20)"_s));
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
    // The second RFC is stored with blanks around it.
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION"_s,
                          {{u"BETA"_s, u"ABE030303EF3"_s, u"CALLE 3"_s},
                           {u"ALMA"_s, u" ALM020202CD2 "_s, u"CALLE 2"_s},
                           {u"ALFA ROJO"_s, u"ZAR010101AB1"_s, u"CALLE 1"_s}}));
    m_ids.clear();
    for (const QString &nombre : {u"ALFA ROJO"_s, u"ALMA"_s, u"BETA"_s})
        m_ids.insert(nombre,
                     qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre})));
    m_borrando = false;
    m_escritos.clear();
}

void tst_CajaCliente::cleanup()
{
    delete m_ventana;
    m_base.Limpiar();
}

QComboBox *tst_CajaCliente::Nueva(CajaCliente::Miembro miembro)
{
    m_ventana = new QWidget;
    m_caja = new QComboBox(m_ventana);
    m_caja->setObjectName(u"txtCliente"_s);
    m_caja->setGeometry(0, 0, 200, 24);
    m_otra = new QLineEdit(m_ventana);
    m_otra->setGeometry(0, 40, 200, 24);
    miembro.escribir = [this, lista = miembro.lista](const CajaCliente::Datos &datos) {
        m_escritos.append(datos.id);
        CajaCliente::De(m_caja)->Mostrar(lista == CajaCliente::Lista::RFCs ? datos.rfc : datos.contribuyente,
                                         datos.id);
    };
    CajaCliente::Instalar(m_caja, std::move(miembro), &m_borrando);
    m_ventana->resize(320, 240);
    m_ventana->show();
    m_ventana->activateWindow();
    m_caja->setFocus();
    return m_caja;
}

QStringList tst_CajaCliente::Entradas() const
{
    QStringList entradas;
    for (int i = 0; i < m_caja->count(); ++i)
        entradas << m_caja->itemText(i);
    return entradas;
}

void tst_CajaCliente::listaAlEscribir_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("rfcs");
    QTest::addColumn<bool>("ordenRfc");
    QTest::addColumn<QStringList>("entradas");
    // The letters typed after the first "a", what the box then shows, its
    // entry, and the customers of the entries 0, 1 and 2.
    QTest::addColumn<QString>("siguientes");
    QTest::addColumn<QString>("completado");
    QTest::addColumn<int>("marcada");
    QTest::addColumn<QStringList>("clientes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nombres"))
            << motor << false << false << QStringList{u"ALFA ROJO"_s, u"ALMA"_s, u"BETA"_s} << u"lm"_s
            << u"ALMA"_s << 1 << QStringList{u"ALFA ROJO"_s, u"ALMA"_s, u"BETA"_s};
        // The RFCs as stored, in the names' order.
        QTest::newRow(NombreFila(motor, "rfc en el orden de los nombres"))
            << motor << true << false
            << QStringList{u"ZAR010101AB1"_s, u" ALM020202CD2 "_s, u"ABE030303EF3"_s} << u"b"_s
            << u"ABE030303EF3"_s << 2 << QStringList{u"ALFA ROJO"_s, u"ALMA"_s, u"BETA"_s};
        // Trimmed, in the trimmed RFCs' order.
        QTest::newRow(NombreFila(motor, "rfc en su orden"))
            << motor << true << true << QStringList{u"ABE030303EF3"_s, u"ALM020202CD2"_s, u"ZAR010101AB1"_s}
            << u"l"_s << u"ALM020202CD2"_s << 1 << QStringList{u"BETA"_s, u"ALMA"_s, u"ALFA ROJO"_s};
    }
}

void tst_CajaCliente::listaAlEscribir()
{
    QFETCH(bool, rfcs);
    QFETCH(bool, ordenRfc);
    QFETCH(QStringList, entradas);
    QFETCH(QString, siguientes);
    QFETCH(QString, completado);
    QFETCH(int, marcada);
    QFETCH(QStringList, clientes);
    MensajesGrabadora mensajes;
    CajaCliente::Miembro miembro;
    miembro.lista = rfcs ? CajaCliente::Lista::RFCs : CajaCliente::Lista::Nombres;
    miembro.ordenRfc = ordenRfc;
    QComboBox *caja = Nueva(std::move(miembro));
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    CajaCliente *cliente = CajaCliente::De(caja);
    ErrorBD error;
    QVERIFY(cliente->Llenar(QString(), &error));
    QCOMPARE(Entradas(), entradas);
    const auto id = [&](int entrada) { return m_ids.value(clientes.at(entrada)); };

    ListaDesplegable *lista = cliente->Lista();
    QVERIFY(lista);
    QVERIFY(!lista->Abierta());
    // The first letter drops the list open with the completed entry marked.
    TeclearEnFoco(u"a"_s);
    QVERIFY(lista->Abierta());
    QVERIFY(!lista->Vista()->isWindow());
    const int primera = int(entradas.indexOf(caja->currentText()));
    QVERIFY(caja->currentText().startsWith(u'A'));
    QCOMPARE(lista->Marcada(), primera);
    // The next letters still go into the box, and the list follows.
    TeclearEnFoco(siguientes);
    QCOMPARE(QApplication::focusWidget(), caja);
    QCOMPARE(caja->currentText(), completado);
    QCOMPARE(lista->Marcada(), marcada);
    QVERIFY(lista->Abierta());
    QVERIFY(!caja->view()->isVisible());
    QCOMPARE(m_escritos, QList<qint32>());
    // The arrows walk it as picks: each entry walked onto is looked up.
    const int abajo = qMin(marcada + 1, int(entradas.size()) - 1);
    PulsarEnFoco(Qt::Key_Down);
    QCOMPARE(lista->Marcada(), abajo);
    QCOMPARE(m_escritos.value(m_escritos.size() - 1), id(abajo));
    PulsarEnFoco(Qt::Key_Up);
    QCOMPARE(lista->Marcada(), abajo - 1);
    QCOMPARE(m_escritos.value(m_escritos.size() - 1), id(abajo - 1));
    QCOMPARE(QApplication::focusWidget(), caja);
    // Enter closes it and looks the box's text up.
    m_escritos.clear();
    PulsarEnFoco(Qt::Key_Return);
    QVERIFY(!lista->Abierta());
    QCOMPARE(m_escritos, QList<qint32>{id(abajo - 1)});
    // Escape closes it and leaves the text as typed; nothing is looked up.
    m_escritos.clear();
    caja->lineEdit()->selectAll();
    TeclearEnFoco(u"a"_s);
    QVERIFY(lista->Abierta());
    const QString tecleado = caja->currentText();
    PulsarEnFoco(Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->currentText(), tecleado);
    QCOMPARE(m_escritos, QList<qint32>());
    // A click on an entry picks it; the box keeps the focus.
    TeclearEnFoco(u"b"_s);
    QVERIFY(lista->Abierta());
    QListView *vista = lista->Vista();
    vista->scrollToTop();
    const QRect ultima = vista->visualRect(vista->model()->index(2, 0));
    QVERIFY(ultima.isValid());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, ultima.center());
    QVERIFY(!lista->Abierta());
    QCOMPARE(m_escritos, QList<qint32>{id(2)});
    QCOMPARE(QApplication::focusWidget(), caja);
    // Leaving the box closes it.
    caja->lineEdit()->selectAll();
    TeclearEnFoco(u"a"_s);
    QVERIFY(lista->Abierta());
    m_otra->setFocus();
    QVERIFY(!lista->Abierta());
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_CajaCliente)
#include "tst_CajaCliente.moc"
