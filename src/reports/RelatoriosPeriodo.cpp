/*
 * Supplies what surrounds a report's query: placeholder lists and their values, empty in-memory
 * line sets, rounded amounts, day bounds and choice lists read from the database. Chosen codes
 * become a variant list, its size gives the placeholder text for the statement, and the same list
 * is then bound under the same prefix. The choice lists go through one helper that prepares,
 * binds, runs and reads a two-column query. No state is kept between calls.
 */
#include "RelatoriosPeriodo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "FuncoesMatematicas.h"

#include <QTime>

namespace RelatoriosPeriodo {

// Numbering starts at 0 and must stay in step with VincularLista: prefix "P" with 3 values gives
// "(:P0, :P1, :P2)", and a count of 0 gives "()".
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

// Old fields go before new ones are added, so a set can be reused with another layout; the data is
// created last, from the complete field list.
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
    return RoundDec(NumeroOuZero(valor), 2);
}

QDateTime Inicio(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

QDateTime FimExclusivo(const QDate &dia)
{
    // A final day of 31/01 gives 01/02 at 00:00, so a payment at 23:59 on 31/01 still falls below
    // the bound.
    return QDateTime(dia.addDays(1), QTime(0, 0));
}

QString TextoData(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    const QDate data = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace {

// The statement must select the id first and the text second; only the text is trimmed here.
TItensEscolha relper_Itens(const QString &sql, const TValoresSQL &valores = {})
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    TItensEscolha itens;
    while (consulta.Proximo())
        itens.append({consulta.Valor(0), consulta.Valor(1).toString().trimmed()});
    return itens;
}

} // namespace

TItensEscolha TiposOcorrenciaCancelamento()
{
    return relper_Itens(QStringLiteral("select ID_TP_OCORRENCIA, DS_TP_OCORRENCIA from ZEQ_TP_OCORRENCIA\n"
                                       "where ST_TP_OCORRENCIA = 1 and CODSIS in (120, 210, 214)\n"
                                       "order by ID_TP_OCORRENCIA"));
}

TItensEscolha TiposOcorrenciaExecucao()
{
    return relper_Itens(QStringLiteral("select ID_TP_OCORRENCIA, DS_TP_OCORRENCIA from ZEQ_TP_OCORRENCIA\n"
                                       "where ST_TP_OCORRENCIA = 1 and ASSUNTO = 3\n"
                                       "order by DS_TP_OCORRENCIA"));
}

TItensEscolha OcorrenciasDoTipo(int tipo)
{
    return relper_Itens(QStringLiteral("select ID_OCORRENCIA, DS_OCORRENCIA from ZEQ_OCORRENCIA\n"
                                       "where ST_OCORRENCIA = 1 and ID_TP_OCORRENCIA = :TIPO\n"
                                       "order by ID_OCORRENCIA"),
                        {{QStringLiteral("TIPO"), tipo}});
}

TItensEscolha Tributos()
{
    TItensEscolha itens = relper_Itens(QStringLiteral("select TRIBUTO, DESCRICAO from ZEQ_TRIBUTOS order by TRIBUTO"));
    // The references change the list in place. The code is trimmed before it is joined, so "12 "
    // with "Taxa" becomes "12" and "12 Taxa".
    for (auto &[codigo, texto] : itens) {
        codigo = codigo.toString().trimmed();
        texto = codigo.toString() + u' ' + texto;
    }
    return itens;
}

} // namespace RelatoriosPeriodo
