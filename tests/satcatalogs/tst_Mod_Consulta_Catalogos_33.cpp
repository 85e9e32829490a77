#include "BaseDePrueba.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QComboBox>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList Elementos(const QComboBox &combo)
{
    QStringList elementos;
    for (int i = 0; i < combo.count(); ++i)
        elementos << combo.itemText(i);
    return elementos;
}

} // namespace

// The catalog combo fillers: one entry per row in key order, added after
// what the combo holds, its text and choice left alone.
class tst_Mod_Consulta_Catalogos_33 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void llenar_data() { AgregarMotores(); }
    void llenar();

private:
    BaseDePrueba m_base;
};

void tst_Mod_Consulta_Catalogos_33::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(prepararTablasTerceros());
}

void tst_Mod_Consulta_Catalogos_33::cleanup()
{
    m_base.Limpiar();
}

void tst_Mod_Consulta_Catalogos_33::llenar()
{
    // A row without a description still gives its key and the separator.
    QVERIFY(Ejecutar(u"INSERT INTO CAT_FORMAPAGO (C_FORMAPAGO, DESCRIPCION) VALUES (?, NULL)"_s, {u"02"_s}));
    QComboBox formas;
    formas.setEditable(true);
    formas.addItem(u"NO IDENTIFICADO"_s);
    formas.setEditText(u"ESCRITO"_s);
    ErrorBD error;
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboFormaPago(&formas, &error));
    QCOMPARE(Elementos(formas), (QStringList{u"NO IDENTIFICADO"_s, u"01 - Efectivo"_s, u"02 - "_s,
                                             u"03 - Transferencia electronica de fondos"_s, u"99 - Por definir"_s}));
    QCOMPARE(formas.currentText(), u"ESCRITO"_s);

    QComboBox regimenes;
    QVERIFY(Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(&regimenes, &error));
    QCOMPARE(Elementos(regimenes),
             (QStringList{u"601 - General de Ley Personas Morales"_s,
                          u"612 - Personas Fisicas con Actividades Empresariales"_s,
                          u"616 - Sin obligaciones fiscales"_s}));

    // A failed read adds nothing and says why.
    QVERIFY(Ejecutar(u"DROP TABLE CAT_REGIMENFISCAL"_s));
    QVERIFY(!Mod_Consulta_Catalogos_33::LlenarComboRegimenFiscal(&regimenes, &error));
    QVERIFY(error.hay());
    QCOMPARE(regimenes.count(), 3);
}

KANTELO_PRUEBA(tst_Mod_Consulta_Catalogos_33)
#include "tst_Mod_Consulta_Catalogos_33.moc"
