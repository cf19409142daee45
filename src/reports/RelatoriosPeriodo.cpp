#include "RelatoriosPeriodo.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "FuncoesMatematicas.h"

#include <QTime>

namespace RelatoriosPeriodo {

QString ListaVinculada(const QString &prefixo, int quantidade)
{
    QStringList nomes;
    for (int i = 0; i < quantidade; ++i)
        nomes.append(QStringLiteral(":%1%2").arg(prefixo).arg(i));
    return QStringLiteral("(") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")");
}

void VincularLista(TConsulta &consulta, const QString &prefixo, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        consulta.Vincular(prefixo + QString::number(i), valores.at(i));
}

QVariantList Valores(const QStringList &textos)
{
    QVariantList valores;
    for (const QString &texto : textos)
        valores.append(texto);
    return valores;
}

QVariantList Valores(const QList<int> &numeros)
{
    QVariantList valores;
    for (int numero : numeros)
        valores.append(numero);
    return valores;
}

void CriarLinhas(TConjuntoDados &linhas, const QList<std::pair<QString, QMetaType::Type>> &campos)
{
    linhas.Fechar();
    linhas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        linhas.AdicionarCampo(NovoCampo(nome, tipo, nome));
    linhas.CriarDados();
}

double Dinheiro(const QVariant &valor)
{
    return valor.isNull() ? 0 : RoundDec(valor.toDouble(), 2);
}

QDateTime Inicio(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

QDateTime FimExclusivo(const QDate &dia)
{
    return QDateTime(dia.addDays(1), QTime(0, 0));
}

QString TextoData(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    const QDate data = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace RelatoriosPeriodo
