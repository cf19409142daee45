/*
 * Builds the lines the insert menus show and turns a chosen line into a marker for the template.
 * Column and parameter lines put the name before a "->", and EscolhaDoSeletor cuts the line there
 * again, so the two sides must keep the same arrow. PaginasDoIntervalo stands apart and reads a
 * typed page range.
 */
#include "InsercoesEditor.h"

#include "ConjuntoDados.h"
#include "PacoteDados.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

// MesclagemDocumento.cpp searches for the same four strings under its own constants; changed here
// alone, the inserted markers would no longer be found.
const QString AberturaTag = QStringLiteral("[[");
const QString FechamentoTag = QStringLiteral("]]");
const QString AberturaParametro = QStringLiteral("<<");
const QString FechamentoParametro = QStringLiteral(">>");

const QString CamposNaoDisponiveis = QStringLiteral("Campos Não Disponiveis");
const QString FuncoesNaoDisponiveis = QStringLiteral("Funções Não Disponiveis");
const QString ParametrosNaoDisponiveis = QStringLiteral("Parâmetros Não Disponiveis");

namespace {

// Kinds of dictionary column that hold no stored value to show.
constexpr int ied_Formula = 3;
constexpr int ied_Virtual = 4;

} // namespace

QString ModeloComandoFor()
{
    // The merge looks for these braces as "\{" and "\}", the form a literal brace has in RTF.
    return QStringLiteral("[> FOR {VARIÁVEL;VALOR_INICIAL;VALOR_FINAL} /* \n \"TEXTO A REPETIR\"  \n*/]");
}

QString EscolhaDoSeletor(const QString &linha, const QString &abertura, const QString &fechamento)
{
    // The search starts at 1, so a line that begins with "->" does not yield an empty name. "P1 ->
    // Filial" between "<<" and ">>" gives "<<P1>>".
    const qsizetype seta = linha.indexOf(QLatin1String("->"), 1);
    const QString escolha = seta > 0 ? linha.left(seta).trimmed() : linha;
    return abertura + escolha + fechamento;
}

QStringList LinhasCamposDicionario(const TConjuntoDados &dicionario)
{
    QStringList linhas;
    for (const QHash<QString, QString> &linha : PacoteDoConjunto(dicionario).Linhas) {
        // Finds the column whatever the case of its name; a missing one gives an empty text, which
        // counts as kind 0 below and keeps the row.
        auto valor = [&](const char *nome) {
            for (auto c = linha.cbegin(); c != linha.cend(); ++c) {
                if (c.key().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                    return c.value();
            }
            return QString();
        };
        // 19 % 16 is 3, a formula, and is skipped; 17 % 16 is 1 and stays.
        const int tipo = valor("TIPO_DADO").toInt() % 16;
        if (tipo == ied_Formula || tipo == ied_Virtual)
            continue;
        linhas.append(valor("NOME_CAMPO").trimmed() + QStringLiteral("->") + valor("DESCRICAO_CAMPO"));
    }
    return linhas;
}

QStringList LinhasFuncoes(const QStringList &funcoes, const QString &grupo)
{
    QStringList linhas;
    for (const QString &funcao : funcoes) {
        const QStringList partes = funcao.split(QLatin1Char('|'));
        // value() gives an empty text for a missing piece, so a short entry does no harm to the
        // indexing. No separator is added between name and description.
        if (partes.value(0) == grupo)
            linhas.append(partes.value(1) + partes.value(2));
    }
    return linhas;
}

QStringList LinhasParametros(const TConjuntoDados &parametros)
{
    QStringList linhas;
    // The keys are matched exactly here, in capitals, unlike in LinhasCamposDicionario.
    for (const QHash<QString, QString> &linha : PacoteDoConjunto(parametros).Linhas)
        linhas.append(linha.value(QStringLiteral("NOME_PAR")) + QStringLiteral(" -> ") +
                      linha.value(QStringLiteral("DESCRICAO_PAR")));
    return linhas;
}

QList<int> PaginasDoIntervalo(const QString &texto)
{
    static const QRegularExpression parte(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    QList<int> paginas;
    for (const QString &pedaco : texto.split(QLatin1Char(','))) {
        const QRegularExpressionMatch achado = parte.match(pedaco);
        // One piece that does not fit discards the whole range, and so does the empty piece after
        // a final comma.
        if (!achado.hasMatch())
            return {};
        const int de = achado.captured(1).toInt();
        const int ate = achado.captured(2).isEmpty() ? de : achado.captured(2).toInt();
        // toInt gives 0 for a number too large, which these tests refuse as well. The limit on the
        // span holds for each piece, not for the whole text.
        if (de < 1 || ate < de || ate - de > 10000)
            return {};
        for (int pagina = de; pagina <= ate; ++pagina) {
            // "5,1-3,2" collects 5, 1, 2, 3 and is sorted into 1, 2, 3, 5.
            if (!paginas.contains(pagina))
                paginas.append(pagina);
        }
    }
    std::sort(paginas.begin(), paginas.end());
    return paginas;
}
