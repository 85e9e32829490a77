#include "FiltroLista.h"

#include "core/db/Consulta.h"

#include <QComboBox>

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
