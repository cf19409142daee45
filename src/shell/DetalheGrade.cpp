/*
 * Reads the detail rows of a master row once and serves them from memory afterwards. Ler turns the
 * master row into a key, runs the detail data set with that row's link values and stores a copy of
 * the shown columns under the key. Quantidade, Valor and Texto look only at that copy, because the
 * data set itself holds just the rows of the last master read. FCampos, FTitulos, FAlinhamentos,
 * FLarguras and FFormatos are parallel lists with one entry per shown column.
 */
#include "DetalheGrade.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"

#include <QAbstractItemModel>

namespace {

// Separates the values of a key.
constexpr QChar detg_Separador(0x1F);

// The column of the model named so: the field of a data set, the title of
// other models; -1 when none.
int detg_Coluna(const QAbstractItemModel &modelo, const QString &nome)
{
    if (const auto *dados = qobject_cast<const TConjuntoDados *>(&modelo))
        return dados->IndiceCampo(nome);
    for (int c = 0; c < modelo.columnCount(); ++c)
        if (modelo.headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

TDetalheGrade::TDetalheGrade(TConjuntoDados *detalhe, const QString &camposLigacao, const QStringList &colunas)
    : FDados(detalhe)
{
    // "LOTE; ITEM;" gives the two fields LOTE and ITEM.
    for (const QString &campo : camposLigacao.split(u';', Qt::SkipEmptyParts))
        FLigacao.append(campo.trimmed());
    if (!detalhe || FLigacao.isEmpty())
        throw EKoltErro(QStringLiteral("O nível de detalhe precisa de um conjunto de dados e dos campos de ligação."));
    // The fields exist only once the detail is open when they come from its
    // result: the columns are named now and looked up at each reading.
    FCampos = colunas;
    if (FCampos.isEmpty())
        for (const TCampo &campo : detalhe->Campos())
            if (campo.Visivel)
                FCampos.append(campo.Nome);
    for (const QString &nome : std::as_const(FCampos)) {
        const int indice = detalhe->IndiceCampo(nome);
        // A field not known yet still gets an entry with default values, so the parallel lists
        // keep the same length and Ler can later overwrite them by position.
        const TCampo campo = indice >= 0 ? detalhe->Campos().at(indice) : TCampo{};
        FTitulos.append(indice >= 0 ? campo.RotuloExibido() : nome);
        FAlinhamentos.append(campo.Alinhamento);
        FLarguras.append(campo.Largura);
        FFormatos.append(campo.FormatoExibicao);
    }
}

// Joins the link values with a control character, so that "1" and "23" give another key than "12"
// and "3". A null is written as a word, which sets it apart from an empty text.
QString TDetalheGrade::Chave(const QAbstractItemModel &mestre, int linha) const
{
    QStringList valores;
    for (const QString &campo : FLigacao) {
        const int coluna = detg_Coluna(mestre, campo);
        if (coluna < 0)
            return QString();
        const QVariant valor = mestre.index(linha, coluna).data(Qt::EditRole);
        valores.append(valor.isNull() ? QStringLiteral("nulo") : valor.toString());
    }
    return valores.join(detg_Separador);
}

void TDetalheGrade::Ler(const QAbstractItemModel &mestre, int linha)
{
    const QString chave = Chave(mestre, linha);
    if (chave.isEmpty())
        throw EKoltErro(QStringLiteral("A grade não tem os campos de ligação do detalhe (%1).")
                            .arg(FLigacao.join(QStringLiteral(", "))));
    // Rows already read are returned before the data set is looked at, so they stay available even
    // after it has been destroyed and FDados has become null.
    if (Lido(chave))
        return;
    if (!FDados)
        throw EKoltErro(QStringLiteral("O conjunto de dados do detalhe não existe mais."));
    TConjuntoDados &dados = *FDados;
    // The order matters: close, bind this master's values, open, then fetch the rest, since the
    // copy below takes rowCount as the full number of rows.
    dados.Fechar();
    for (const QString &campo : std::as_const(FLigacao))
        dados.DefinirParametro(campo, mestre.index(linha, detg_Coluna(mestre, campo)).data(Qt::EditRole));
    dados.Abrir();
    dados.LerTodas();
    // Columns are resolved once, before the copy. A missing one throws here, while titles and kept
    // rows are still untouched.
    QList<int> indices;
    for (const QString &nome : std::as_const(FCampos)) {
        const int indice = dados.IndiceCampo(nome);
        if (indice < 0)
            throw EKoltErro(QStringLiteral("O campo %1 não existe no detalhe.").arg(nome));
        indices.append(indice);
    }
    QList<TLinha> linhas;
    for (int l = 0; l < dados.rowCount(); ++l) {
        TLinha nova;
        for (const int indice : std::as_const(indices)) {
            // The edit value answers Valor; the display value is what Texto formats.
            nova.Valores.append(dados.index(l, indice).data(Qt::EditRole));
            nova.Exibidos.append(dados.index(l, indice).data(Qt::DisplayRole));
        }
        linhas.append(nova);
    }
    // Titles and formats of fields that came from the result.
    for (qsizetype c = 0; c < indices.size(); ++c) {
        const TCampo &campo = dados.Campos().at(indices.at(c));
        FTitulos[c] = campo.RotuloExibido();
        FAlinhamentos[c] = campo.Alinhamento;
        FLarguras[c] = campo.Largura;
        FFormatos[c] = campo.FormatoExibicao;
    }
    // Storing comes last, so a failure above leaves no entry and the next call tries again. A
    // master without details is stored as an empty list, which counts as read and is not queried
    // again.
    FLinhas.insert(chave, linhas);
}

int TDetalheGrade::Quantidade(const QString &chave) const
{
    return int(FLinhas.value(chave).size());
}

QVariant TDetalheGrade::Valor(const QString &chave, int linha, int coluna) const
{
    // Each value() falls back to an empty default, so an unknown key, row or column gives an
    // invalid QVariant instead of an out-of-range access.
    return FLinhas.value(chave).value(linha).Valores.value(coluna);
}

QString TDetalheGrade::Texto(const QString &chave, int linha, int coluna) const
{
    const QVariant exibido = FLinhas.value(chave).value(linha).Exibidos.value(coluna);
    // The formatter is optional; without one the display value is simply turned into text.
    if (FFormatar)
        return FFormatar(exibido, FFormatos.value(coluna));
    return exibido.toString();
}

int TDetalheGrade::IndiceColuna(const QString &campo) const
{
    for (int c = 0; c < FCampos.size(); ++c)
        if (FCampos.at(c).compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Qt::Alignment TDetalheGrade::Alinhamento(int coluna) const
{
    return FAlinhamentos.value(coluna, Qt::AlignLeft | Qt::AlignVCenter);
}

int TDetalheGrade::Largura(int coluna) const
{
    return FLarguras.value(coluna);
}
