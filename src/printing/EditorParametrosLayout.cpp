/*
 * Turns the "UserPar" lines of a layout into editable rows and back into text. The rows live in
 * FLinhas, kept sorted by Ordem, and callers address them by index there; adding or moving a row
 * sorts again, so those methods hand back the new index. Carregar comes first, then the edits,
 * then Resultado. Validar is a separate step: Salvar stores what it is given without calling it.
 */
#include "EditorParametrosLayout.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Normalises a number typed as text: " 08 " becomes "8", while "abc", an empty text or a number
// beyond the int range becomes empty.
QString edpar_Inteiro(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? QString::number(valor) : QString();
}

} // namespace

void TEditorParametros::Carregar(const QStringList &AParam)
{
    FLinhas.clear();
    for (const QString &linha : AParam) {
        if (!linha.startsWith(QLatin1String("UserPar")))
            continue;
        // A line without "=" is still kept: the whole line becomes the internal name and the
        // fields stay empty.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QStringList campos = igual < 0 ? QStringList() : linha.mid(igual + 1).split(QLatin1Char(';'));
        // A line with fewer than seven fields is accepted; the absent ones read as empty.
        const auto campo = [&campos](int i) { return i < campos.size() ? campos.at(i) : QString(); };
        TParametroEditor p;
        // Positions follow the order of the lines, counted before the row is appended, so they
        // start at 1 without gaps.
        p.Ordem = Quantidade() + 1;
        p.NomeInterno = igual < 0 ? linha : linha.left(igual);
        p.Nome = campo(0);
        p.Descricao = campo(1);
        p.Variavel = campo(2);
        p.Tipo = campo(3);
        p.Tamanho = edpar_Inteiro(campo(4));
        p.Decimais = edpar_Inteiro(campo(5));
        p.Padrao = campo(6);
        FLinhas.append(p);
    }
}

QStringList TEditorParametros::Resultado() const
{
    QStringList linhas;
    for (const TParametroEditor &p : FLinhas) {
        // The texts go in through a single arg call, so a "%1" typed in a description is not taken
        // for a placeholder.
        linhas.append(QStringLiteral("%1=%2;%3;%4;%5;%6;%7;%8")
                          .arg(p.NomeInterno, p.Nome, p.Descricao, p.Variavel, p.Tipo, p.Tamanho, p.Decimais,
                               p.Variavel.isEmpty() ? p.Padrao : QString()));
    }
    return linhas;
}

int TEditorParametros::Novo()
{
    // With UserPar1 and UserPar3 the new name is UserPar4: a number freed below the greatest is
    // not used again.
    int maior = 0;
    static const QRegularExpression naoDigitos(QStringLiteral("\\D"));
    for (const TParametroEditor &p : FLinhas)
        maior = std::max(maior, QString(p.NomeInterno).remove(naoDigitos).toInt());
    TParametroEditor p;
    p.NomeInterno = QStringLiteral("UserPar%1").arg(maior + 1);
    p.Ordem = Quantidade() + 1;
    FLinhas.append(p);
    Ordenar();
    // Sorting may move the row, so its index is found again by internal name.
    for (int i = 0; i < FLinhas.size(); ++i) {
        if (FLinhas.at(i).NomeInterno == p.NomeInterno)
            return i;
    }
    return -1;
}

QStringList TEditorParametros::Validar(const TParametroEditor &p)
{
    QStringList erros;
    if (p.Tipo.trimmed().isEmpty())
        erros.append(QStringLiteral("Tipo de Parâmetro é obrigatório."));
    if (p.Tamanho.trimmed().isEmpty())
        erros.append(QStringLiteral("Tamanho é obrigatório."));
    if ((p.Tipo == QLatin1String("M") || p.Tipo == QLatin1String("N")) && p.Decimais.trimmed().isEmpty())
        erros.append(QStringLiteral("Decimais é obrigatório."));
    if (p.Nome.trimmed().isEmpty())
        erros.append(QStringLiteral("Nome é obrigatório."));
    if (p.Descricao.trimmed().isEmpty())
        erros.append(QStringLiteral("Descrição é obrigatória."));
    return erros;
}

void TEditorParametros::Salvar(int indice, TParametroEditor p)
{
    if (p.Tipo == QLatin1String("L"))
        p.Tamanho = QStringLiteral("1");
    p.Tamanho = edpar_Inteiro(p.Tamanho);
    p.Decimais = edpar_Inteiro(p.Decimais);
    // Name and position come from the stored row, so the caller's copy can neither rename nor move
    // it. The index must exist here, unlike in Excluir, which ignores a bad one.
    p.NomeInterno = FLinhas.at(indice).NomeInterno;
    p.Ordem = FLinhas.at(indice).Ordem;
    FLinhas[indice] = p;
}

void TEditorParametros::Excluir(int indice)
{
    if (indice >= 0 && indice < FLinhas.size())
        FLinhas.removeAt(indice);
}

bool TEditorParametros::Subir(int &indice)
{
    if (indice < 0 || indice >= FLinhas.size() || FLinhas.at(indice).Ordem <= 1)
        return false;
    return Trocar(indice, FLinhas.at(indice).Ordem - 1);
}

bool TEditorParametros::Descer(int &indice)
{
    if (indice < 0 || indice >= FLinhas.size() || FLinhas.at(indice).Ordem >= Quantidade())
        return false;
    return Trocar(indice, FLinhas.at(indice).Ordem + 1);
}

// Exchanges positions, not list slots: with positions 1, 2, 3, moving the last row to 2 gives 1,
// 3, 2, and the sort then reorders the list. If no row holds the target, a gap left by a removal,
// the moved row alone changes.
bool TEditorParametros::Trocar(int &indice, int alvo)
{
    const int posicao = FLinhas.at(indice).Ordem;
    const QString nome = FLinhas.at(indice).NomeInterno;
    for (TParametroEditor &p : FLinhas) {
        if (p.Ordem == alvo)
            p.Ordem = posicao;
    }
    FLinhas[indice].Ordem = alvo;
    Ordenar();
    for (int i = 0; i < FLinhas.size(); ++i) {
        if (FLinhas.at(i).NomeInterno == nome)
            indice = i;
    }
    return true;
}

void TEditorParametros::Ordenar()
{
    std::stable_sort(FLinhas.begin(), FLinhas.end(),
                     [](const TParametroEditor &a, const TParametroEditor &b) { return a.Ordem < b.Ordem; });
}

QList<QPair<QString, QString>> VariaveisParaParametros(const QString &modulo)
{
    // This entry is present even when the module has no variables.
    QList<QPair<QString, QString>> variaveis{{QString(), QStringLiteral("<Sem Variável>")}};
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select distinct VARIAVEL, DESCRICAO from UVE_VARIAVEIS where MODULO = %1 "
                                     "order by VARIAVEL")
                          .arg(TDialeto::DaConexao(AliasPadrao).TextoVinculado(QStringLiteral(":MODULO"), 20)));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    // Codes are cut to 12 characters and descriptions to 30. The query's distinct covers the pair,
    // so a code with two descriptions is offered twice.
    while (consulta.Proximo())
        variaveis.append({consulta.Valor(0).toString().left(12), consulta.Valor(1).toString().left(30)});
    return variaveis;
}
