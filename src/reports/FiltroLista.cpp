#include "FiltroLista.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QComboBox>
#include <QStringListModel>

using namespace Qt::StringLiterals;

namespace FiltroLista {

bool Llenar(QComboBox *caja, const Catalogo &c, const QString &orden, ErrorBD &error)
{
    caja->clear();
    caja->addItem(Todos);
    Consulta q(u"SELECT "_s + c.clave + u", "_s + c.descripcion + u" FROM "_s + c.tabla + u" ORDER BY "_s + orden);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente())
        caja->addItem(q.Valor(1).toString().trimmed(), q.Valor(0));
    caja->setCurrentIndex(0);
    return true;
}

bool LlenarArticulos(QComboBox *inicial, QComboBox *final, ErrorBD &error)
{
    const QString orden = Dialecto::De(ModEstandar::ConexionPrincipal()).OrdenTexto(u"ARTICULO"_s);
    Consulta q(u"SELECT ARTICULO FROM ARTICULOS ORDER BY "_s + orden + u", ARTICULO"_s);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    QStringList codigos{Todos};
    while (q.Siguiente())
        codigos << q.Valor(0).toString().trimmed();
    // One block into one model: a hundred thousand codes added one by one
    // to each box take seconds.
    auto *modelo = new QStringListModel(codigos, inicial->parent() ? inicial->parent() : inicial);
    for (QComboBox *caja : {inicial, final}) {
        caja->setModel(modelo);
        caja->setCurrentIndex(0);
    }
    return true;
}

Eleccion Resolver(const QComboBox *caja, const Catalogo &c, ErrorBD &error)
{
    error = {};
    const QString texto = caja->currentText().trimmed();
    if (texto == Todos)
        return {};
    const int i = caja->currentIndex();
    if (i > 0 && caja->itemText(i) == caja->currentText())
        return {Estado::Clave, caja->itemData(i)};
    Consulta q(u"SELECT "_s + c.clave + u" FROM "_s + c.tabla + u" WHERE TRIM("_s + c.descripcion +
               u") = ? ORDER BY "_s + c.clave);
    q << texto;
    if (!q.Ejecutar()) {
        q.Fallo(&error);
        return {Estado::Fallo, {}};
    }
    if (!q.Siguiente())
        return {Estado::NoExiste, {}};
    return {Estado::Clave, q.Valor(0)};
}

} // namespace FiltroLista
