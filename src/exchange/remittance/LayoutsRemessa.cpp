/*
 * Reads, writes and checks the layouts and their items, the rows that hold both parameters and
 * steps. Reading goes through fixed column lists and two positional readers, so the lists and the
 * readers must change together. Saving a layout may first remove lines beyond its declared counts,
 * and saving or deleting a step renumbers its line in fives. Questions and checks come before the
 * transaction opens, and the private writers rely on the caller's transaction. The section order
 * stored with each item is what makes a run see header, detail and trailer in sequence.
 */
#include "LayoutsRemessa.h"

#include "AtualizacaoBanco.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "FontesRemessa.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "MotorRemessa.h"

namespace {

const QString layouts_Atencao = QStringLiteral("Atenção!!!");

// The order is a contract: layouts_Ler reads by position, and the insert in GravarLayout lists its
// values in the same sequence. A new column goes in all three places, and in the update.
const QString layouts_ColunasLayout = QStringLiteral(
    "MODULO, NUM_CONVENIO, NOME_CONVENIO, NOME_ARQUIVO, COLUNAS, FAIXA_CLASSIFICACAO_COLUNA, "
    "FAIXA_CLASSIFICACAO_TAMANHO, CABECALHOS, DETALHES, RODAPES, TIPO_ARQUIVO, ORDEM_CLASSIFICACAO, "
    "TIPO_CLASSIFICACAO, NSA");

// The same contract holds here with layouts_LerItem and the insert in GravarItem.
const QString layouts_ColunasItem = QStringLiteral(
    "REFERENCIAL, CODIGO_ARQUIVO, CODIGO_ITEM, PASSO, RESULTA, EXPRESSAO, PARAMETRO, DESCRICAO, DECIMAIS, TIPO, ORDEM");

TLayoutRemessa layouts_Ler(const TConsulta &c)
{
    TLayoutRemessa l;
    l.Modulo = c.Valor(0).toString();
    l.Numero = InteiroOuZero(c.Valor(1));
    l.Nome = c.Valor(2).toString();
    l.NomeArquivo = c.Valor(3).toString();
    l.Colunas = InteiroOuZero(c.Valor(4));
    l.FaixaColuna = InteiroOuZero(c.Valor(5));
    l.FaixaTamanho = InteiroOuZero(c.Valor(6));
    l.Cabecalhos = InteiroOuZero(c.Valor(7));
    l.Detalhes = InteiroOuZero(c.Valor(8));
    l.Rodapes = InteiroOuZero(c.Valor(9));
    l.TipoArquivo = InteiroOuZero(c.Valor(10));
    l.OrdemClassificacao = c.Valor(11).toString();
    l.TipoClassificacao = InteiroOuZero(c.Valor(12));
    // NSA stays a variant, unlike the integers above, so that a layout without a number remains
    // distinct from one whose number is 0.
    l.NSA = c.Valor(13);
    return l;
}

TItemRemessa layouts_LerItem(const TConsulta &c)
{
    TItemRemessa i;
    i.Referencial = InteiroOuZero(c.Valor(0));
    i.Arquivo = InteiroOuZero(c.Valor(1));
    i.CodigoItem = c.Valor(2).toString();
    i.Passo = InteiroOuZero(c.Valor(3));
    i.Resulta = c.Valor(4).toString();
    i.Expressao = c.Valor(5).toString();
    // Exactly "S" marks a parameter; null or any other text reads as a step.
    i.Parametro = c.Valor(6).toString() == QLatin1String("S");
    i.Descricao = c.Valor(7).toString();
    i.Decimais = InteiroOuZero(c.Valor(8));
    i.Tipo = InteiroOuZero(c.Valor(9));
    i.Ordem = InteiroOuZero(c.Valor(10));
    return i;
}

// The condition and the sort are placed in the SQL text itself, so callers pass fixed strings
// there and send values through the bound list.
QList<TItemRemessa> layouts_Itens(const QString &condicao, const TValoresSQL &valores, const QString &ordem)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from UVE_ARQUIVO_REMESSA_ITENS where %2 order by %3")
                   .arg(layouts_ColunasItem, condicao, ordem));
    for (const auto &[nome, valor] : valores)
        c.Vincular(nome, valor);
    c.Executar();
    QList<TItemRemessa> itens;
    while (c.Proximo())
        itens.append(layouts_LerItem(c));
    return itens;
}

// Serves both the insert and the update, which therefore use the same fourteen parameter names.
// Binding by name lets the two statements list them in different orders.
void layouts_VincularLayout(TConsulta &c, const TLayoutRemessa &l)
{
    c.Vincular(QStringLiteral("MODULO"), l.Modulo);
    c.Vincular(QStringLiteral("NUM_CONVENIO"), l.Numero);
    c.Vincular(QStringLiteral("NOME_CONVENIO"), l.Nome);
    c.Vincular(QStringLiteral("NOME_ARQUIVO"), l.NomeArquivo);
    c.Vincular(QStringLiteral("COLUNAS"), l.Colunas);
    c.Vincular(QStringLiteral("FAIXA_CLASSIFICACAO_COLUNA"), l.FaixaColuna);
    // A size has no meaning without a starting column, so column 0 stores size 0 whatever the
    // layout holds.
    c.Vincular(QStringLiteral("FAIXA_CLASSIFICACAO_TAMANHO"), l.FaixaColuna == 0 ? 0 : l.FaixaTamanho);
    c.Vincular(QStringLiteral("CABECALHOS"), l.Cabecalhos);
    c.Vincular(QStringLiteral("DETALHES"), l.Detalhes);
    c.Vincular(QStringLiteral("RODAPES"), l.Rodapes);
    c.Vincular(QStringLiteral("TIPO_ARQUIVO"), l.TipoArquivo);
    c.Vincular(QStringLiteral("ORDEM_CLASSIFICACAO"), l.OrdemClassificacao);
    c.Vincular(QStringLiteral("TIPO_CLASSIFICACAO"), l.TipoClassificacao);
    // An unset number is bound as a null typed as integer, so the column becomes null instead of
    // 0.
    c.Vincular(QStringLiteral("NSA"), l.NSA.isValid() ? l.NSA : QVariant(QMetaType(QMetaType::Int)));
}

// The file type is an index into the current module's list of sources. One outside the list gives
// an empty caption, so the audit text can still be built.
QString layouts_LegendaFonte(int tipoArquivo)
{
    const QList<TFonteRemessa> fontes = FontesRemessa(Info.Modulo);
    return tipoArquivo >= 0 && tipoArquivo < fontes.size() ? fontes.at(tipoArquivo).Legenda : QString();
}

// One row of the section table: the prefix of the item codes, the name shown in the question, the
// field named in a refusal, and a pointer to the member with the declared count. With the pointer
// one loop serves the three sections.
struct layouts_Secao
{
    const char *Letras;
    const char *Nome;
    const char *Campo;
    int TLayoutRemessa::*Quantidade;
};

} // namespace

// Builds the section list with a blank entry before each group. With 1 header, 2 details and no
// trailer it holds PT0001, blank, AC0001, blank, DT0001, DT0002, blank, AR0000: eight entries.
QList<TEntradaSecao> ListaSecoesRemessa(const TLayoutRemessa &layout)
{
    QList<TEntradaSecao> lista;
    lista.append({QStringLiteral("Parâmetros - 1"), QStringLiteral("PT0001")});
    const struct {
        const char *Legenda;
        const char *Letras;
        int Quantidade;
    } secoes[] = {{"Cabeçalho - ", "AC", layout.Cabecalhos}, {"Detalhe - ", "DT", layout.Detalhes},
                  {"Rodapé - ", "AR", layout.Rodapes}};
    for (const auto &s : secoes) {
        lista.append({QString(), QString()});
        const QString legenda = QString::fromUtf8(s.Legenda);
        const QString letras = QLatin1String(s.Letras);
        // A section without lines still gets one entry, with number 0, so it remains visible in
        // the list.
        if (s.Quantidade <= 0)
            lista.append({legenda + u'0', letras + QStringLiteral("0000")});
        for (int i = 1; i <= s.Quantidade; ++i)
            lista.append({legenda + QString::number(i), letras + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
    }
    return lista;
}

// The digits are shown with at least two places: "DT0003" gives "Detalhe - 03" and "DT0120" gives
// "Detalhe - 120". Digits that do not parse count as 0, and an unknown prefix is shown as
// parameters.
QString LegendaSecaoRemessa(const QString &codigoItem)
{
    const QString letras = codigoItem.left(2).toUpper();
    const QString numero = QStringLiteral("%1").arg(codigoItem.mid(2).toInt(), 2, 10, QLatin1Char('0'));
    if (letras == QLatin1String("AC"))
        return QStringLiteral("Cabeçalho - ") + numero;
    if (letras == QLatin1String("DT"))
        return QStringLiteral("Detalhe - ") + numero;
    if (letras == QLatin1String("SD"))
        return QStringLiteral("SubDetalhe - ") + numero;
    if (letras == QLatin1String("AR"))
        return QStringLiteral("Rodapé - ") + numero;
    return QStringLiteral("Parâmetros");
}

// The result is stored in ORDEM because the codes do not sort in run order by themselves: as text
// "AR" comes before "DT", which would put the trailer ahead of the details. Parameters and unknown
// prefixes get 0.
int OrdemSecaoRemessa(const QString &codigoItem)
{
    const QString letras = codigoItem.left(2).toUpper();
    if (letras == QLatin1String("AC"))
        return 1;
    if (letras == QLatin1String("DT"))
        return 2;
    if (letras == QLatin1String("AR"))
        return 3;
    return 0;
}

TCadastroRemessa::TCadastroRemessa(QString legenda, QString chaveGerencia)
    : FLegenda(std::move(legenda))
    , FChave(std::move(chaveGerencia))
{
}

void TCadastroRemessa::Auditar(const QString &acao) const
{
    AuditarAcessoNoPrograma(FChave, QStringLiteral("Formulário: ") + FLegenda + QStringLiteral(" || ") + acao);
}

QList<TLayoutRemessa> TCadastroRemessa::Layouts(const QString &modulo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from UVE_ARQUIVO_REMESSA where MODULO = :MODULO order by NUM_CONVENIO")
                   .arg(layouts_ColunasLayout));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Executar();
    QList<TLayoutRemessa> layouts;
    while (c.Proximo())
        layouts.append(layouts_Ler(c));
    return layouts;
}

// A missing number is an error and not an empty layout, so callers need no check of the result.
TLayoutRemessa TCadastroRemessa::Layout(int numero)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from UVE_ARQUIVO_REMESSA where NUM_CONVENIO = :NUM").arg(layouts_ColunasLayout));
    c.Vincular(QStringLiteral("NUM"), numero);
    c.Executar();
    if (!c.Proximo())
        throw EKoltErro(QStringLiteral("Lay-out %1 não encontrado.").arg(numero));
    return layouts_Ler(c);
}

namespace {

// VerificarSecoes and ExcluirLinhasDasSecoes both walk this table, so they agree on which sections
// exist and which count belongs to each.
const layouts_Secao layouts_Secoes[] = {
    {"AC", "Cabeçalho do Arquivo", "CABECALHOS", &TLayoutRemessa::Cabecalhos},
    {"DT", "Detalhe", "DETALHES", &TLayoutRemessa::Detalhes},
    {"AR", "Rodapé do Arquivo", "RODAPES", &TLayoutRemessa::Rodapes},
};

// The distinct lines the layout has in the section.
int layouts_LinhasDaSecao(int arquivo, const QString &letras)
{
    // Distinct codes are counted because a line has one row for each of its steps: three steps in
    // DT0001 and two in DT0002 make 2 lines.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(distinct CODIGO_ITEM) from UVE_ARQUIVO_REMESSA_ITENS "
                                        "where (CODIGO_ARQUIVO = :ARQUIVO) and (CODIGO_ITEM like :LETRAS)"),
                         {{QStringLiteral("ARQUIVO"), arquivo}, {QStringLiteral("LETRAS"), letras + u'%'}})
        .toInt();
}

} // namespace

// Asks about each section that has more lines than the layout now declares and returns the
// prefixes the clerk agreed to cut. Nothing is deleted here. The first "no" ends the save with a
// refusal carrying the field of that section's count.
QStringList TCadastroRemessa::VerificarSecoes(const TLayoutRemessa &layout) const
{
    QStringList excluir;
    for (const layouts_Secao &s : layouts_Secoes) {
        const QString letras = QLatin1String(s.Letras);
        if (layout.*(s.Quantidade) >= layouts_LinhasDaSecao(layout.Numero, letras))
            continue;
        if (!Dialogos().Pergunta(layouts_Atencao, QStringLiteral("Existem linhas cadastradas para seção %1. Deseja excluí-los ?")
                                                      .arg(QString::fromUtf8(s.Nome))))
            throw ERecusaRemessa(QLatin1String(s.Campo), QString());
        excluir.append(letras);
    }
    return excluir;
}

// Runs inside the caller's transaction and touches just the sections agreed to.
void TCadastroRemessa::ExcluirLinhasDasSecoes(const TLayoutRemessa &layout, const QStringList &secoes)
{
    for (const layouts_Secao &s : layouts_Secoes) {
        const QString letras = QLatin1String(s.Letras);
        if (!secoes.contains(letras))
            continue;
        const int declarados = layout.*(s.Quantidade);
        // Counted again because the question was answered outside the transaction and the rows may
        // have changed meanwhile. If nothing is in excess any more, the section is left alone.
        const int existentes = layouts_LinhasDaSecao(layout.Numero, letras);
        if (declarados >= existentes)
            continue;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS where (CODIGO_ARQUIVO = :ARQUIVO) "
                                   "and (CODIGO_ITEM > :ITEM1) and (CODIGO_ITEM <= :ITEM2)"),
                    {{QStringLiteral("ARQUIVO"), layout.Numero},
                     {QStringLiteral("ITEM1"), letras + QStringLiteral("%1").arg(declarados, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral("ITEM2"), letras + QStringLiteral("%1").arg(existentes, 4, 10, QLatin1Char('0'))}});
    }
}

// Must run inside an open transaction: a new layout takes its number through ProximoNumeroTravado,
// and the insert has to follow in the same unit. The number is written back into the caller's
// object.
void TCadastroRemessa::GravarLayout(TLayoutRemessa &layout, bool novo)
{
    if (novo)
        layout.Numero = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_ARQUIVO_REMESSA"),
                                             QStringLiteral("NUM_CONVENIO"), false, QString());
    TConsulta c(AliasPadrao);
    if (novo)
        c.Preparar(QStringLiteral("insert into UVE_ARQUIVO_REMESSA (%1) values (:MODULO, :NUM_CONVENIO, "
                                  ":NOME_CONVENIO, :NOME_ARQUIVO, :COLUNAS, :FAIXA_CLASSIFICACAO_COLUNA, "
                                  ":FAIXA_CLASSIFICACAO_TAMANHO, :CABECALHOS, :DETALHES, :RODAPES, :TIPO_ARQUIVO, "
                                  ":ORDEM_CLASSIFICACAO, :TIPO_CLASSIFICACAO, :NSA)")
                       .arg(layouts_ColunasLayout));
    else
        c.Preparar(QStringLiteral(
            "update UVE_ARQUIVO_REMESSA set MODULO = :MODULO, NOME_CONVENIO = :NOME_CONVENIO, "
            "NOME_ARQUIVO = :NOME_ARQUIVO, COLUNAS = :COLUNAS, FAIXA_CLASSIFICACAO_COLUNA = :FAIXA_CLASSIFICACAO_COLUNA, "
            "FAIXA_CLASSIFICACAO_TAMANHO = :FAIXA_CLASSIFICACAO_TAMANHO, CABECALHOS = :CABECALHOS, "
            "DETALHES = :DETALHES, RODAPES = :RODAPES, TIPO_ARQUIVO = :TIPO_ARQUIVO, "
            "ORDEM_CLASSIFICACAO = :ORDEM_CLASSIFICACAO, TIPO_CLASSIFICACAO = :TIPO_CLASSIFICACAO, NSA = :NSA "
            "where NUM_CONVENIO = :NUM_CONVENIO"));
    layouts_VincularLayout(c, layout);
    if (novo)
        c.Executar();
    else
        c.ExecutarUmaLinha();
}

int TCadastroRemessa::SalvarLayout(TLayoutRemessa &layout, bool novo) const
{
    // The clerk answers before the unit opens: no transaction waits on the
    // question.
    const QStringList excluir = novo ? QStringList() : VerificarSecoes(layout);
    TTransacao transacao(AliasPadrao);
    ExcluirLinhasDasSecoes(layout, excluir);
    try {
        // The work is done on a copy, and the caller's layout changes after the commit. A failed
        // insert therefore does not leave the caller holding a number that was never stored.
        TLayoutRemessa gravado = layout;
        // The module is set on creation; an update keeps the one the layout already has.
        if (novo)
            gravado.Modulo = Info.Modulo;
        GravarLayout(gravado, novo);
        Auditar((novo ? QStringLiteral("Incluíu o arquivo ") : QStringLiteral("Alterou o arquivo ")) + gravado.NomeArquivo
                + QStringLiteral(" - ") + layouts_LegendaFonte(gravado.TipoArquivo));
        transacao.Confirmar();
        layout = gravado;
        return layout.Numero;
    } catch (const EKoltErro &erro) {
        // The unit is undone before the refusal is raised, so nothing of the save, the removed
        // lines included, remains while the clerk reads the message.
        transacao.Desfazer();
        throw ERecusa(layouts_Atencao,
                      QStringLiteral("Ocorreu um erro do tipo [") + erro.Mensagem() + QStringLiteral(". Operação cancelada"));
    }
}

bool TCadastroRemessa::TemItens(int arquivo)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS where CODIGO_ARQUIVO = :ARQUIVO"),
                         {{QStringLiteral("ARQUIVO"), arquivo}})
               .toInt()
        > 0;
}

// Deletes the layout, and its items when the caller allows it; otherwise existing items are a
// reason to refuse. The test, the deletions and the audit entries share one transaction, and the
// items go before the layout they belong to.
void TCadastroRemessa::ExcluirLayout(const TLayoutRemessa &layout, bool excluirItens) const
{
    TTransacao transacao(AliasPadrao);
    const TValoresSQL chave = {{QStringLiteral("ARQUIVO"), layout.Numero}};
    if (TemItens(layout.Numero)) {
        if (!excluirItens)
            throw ERecusa(layouts_Atencao,
                          QStringLiteral("Não é possível excluir este registro pois\rexistem dados nas seções deste arquivo."));
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS where CODIGO_ARQUIVO = :ARQUIVO"),
                    chave);
        Auditar(QStringLiteral("Excluíu os dados do layout do arquivo") + layout.Nome + QStringLiteral(" - ")
                + layout.NomeArquivo);
    }
    Auditar(QStringLiteral("Excluíu o layout do arquivo") + layout.Nome + QStringLiteral(" - ") + layout.NomeArquivo);
    TConsulta apagar(AliasPadrao);
    apagar.Preparar(QStringLiteral("delete from UVE_ARQUIVO_REMESSA where NUM_CONVENIO = :ARQUIVO"));
    apagar.Vincular(QStringLiteral("ARQUIVO"), layout.Numero);
    apagar.ExecutarUmaLinha();
    transacao.Confirmar();
}

// Steps with the same number are ordered by REFERENCIAL, so the result is stable. AtualizaPasso
// depends on this order when it hands out new numbers.
QList<TItemRemessa> TCadastroRemessa::Itens(int arquivo, const QString &codigoItem)
{
    return layouts_Itens(QStringLiteral("(CODIGO_ARQUIVO = :ARQUIVO) and (CODIGO_ITEM = :ITEM)"),
                         {{QStringLiteral("ARQUIVO"), arquivo}, {QStringLiteral("ITEM"), codigoItem}},
                         QStringLiteral("PASSO, REFERENCIAL"));
}

// ORDEM comes first in the sort so that each section forms one unbroken block, which the
// interpreter's walk requires. Within it the lines follow by code and the steps by number.
QList<TItemRemessa> TCadastroRemessa::Passos(int arquivo)
{
    // Only the sections a run walks: a sub-detail line ("SD") may come from
    // an exchange file, and is neither listed nor run.
    return layouts_Itens(QStringLiteral("(CODIGO_ARQUIVO = :ARQUIVO) and (PARAMETRO = 'N') and "
                                        "(substring(CODIGO_ITEM from 1 for 2) in ('AC', 'DT', 'AR'))"),
                         {{QStringLiteral("ARQUIVO"), arquivo}}, QStringLiteral("ORDEM, CODIGO_ITEM, PASSO"));
}

QList<TItemRemessa> TCadastroRemessa::Parametros(int arquivo)
{
    return layouts_Itens(QStringLiteral("(CODIGO_ARQUIVO = :ARQUIVO) and (PARAMETRO = 'S')"),
                         {{QStringLiteral("ARQUIVO"), arquivo}}, QStringLiteral("REFERENCIAL"));
}

// Returns parameters and steps together, including sections a run does not walk. The sort is by
// code, so here the trailer lines come before the details.
QList<TItemRemessa> TCadastroRemessa::TodosItens(int arquivo)
{
    return layouts_Itens(QStringLiteral("CODIGO_ARQUIVO = :ARQUIVO"), {{QStringLiteral("ARQUIVO"), arquivo}},
                         QStringLiteral("CODIGO_ITEM, PASSO, REFERENCIAL"));
}

// Prepares an item in memory; nothing is stored and Referencial is assigned when it is saved.
TItemRemessa TCadastroRemessa::NovoItem(const TLayoutRemessa &layout, const QString &codigoItem)
{
    TItemRemessa item;
    item.Arquivo = layout.Numero;
    item.CodigoItem = codigoItem;
    item.Ordem = OrdemSecaoRemessa(codigoItem);
    if (codigoItem.startsWith(QLatin1String("PT"))) {
        item.Parametro = true;
        item.Tipo = prmData;
        item.Passo = 8;
        return item;
    }
    int maior = 0;
    // The new step goes after the highest one: with 5, 10 and 15 it is proposed as 16, and saving
    // turns it into 20. In an empty line it starts as 1 and becomes 5.
    for (const TItemRemessa &outro : Itens(layout.Numero, codigoItem))
        maior = std::max(maior, outro.Passo);
    item.Passo = maior + 1;
    return item;
}

// Expects the caller's transaction, as the key of a new item is taken and used in the same unit.
// The key is returned in the item, and SalvarItem uses it to find the row again.
void TCadastroRemessa::GravarItem(TItemRemessa &item, bool novo)
{
    TConsulta c(AliasPadrao);
    if (novo) {
        item.Referencial = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_ARQUIVO_REMESSA_ITENS"),
                                                QStringLiteral("REFERENCIAL"), false, QString());
        c.Preparar(QStringLiteral("insert into UVE_ARQUIVO_REMESSA_ITENS (%1) values (:REFERENCIAL, :CODIGO_ARQUIVO, "
                                  ":CODIGO_ITEM, :PASSO, :RESULTA, :EXPRESSAO, :PARAMETRO, :DESCRICAO, :DECIMAIS, :TIPO, :ORDEM)")
                       .arg(layouts_ColunasItem));
    } else {
        c.Preparar(QStringLiteral("update UVE_ARQUIVO_REMESSA_ITENS set CODIGO_ARQUIVO = :CODIGO_ARQUIVO, "
                                  "CODIGO_ITEM = :CODIGO_ITEM, PASSO = :PASSO, RESULTA = :RESULTA, EXPRESSAO = :EXPRESSAO, "
                                  "PARAMETRO = :PARAMETRO, DESCRICAO = :DESCRICAO, DECIMAIS = :DECIMAIS, TIPO = :TIPO, "
                                  "ORDEM = :ORDEM where REFERENCIAL = :REFERENCIAL"));
    }
    c.Vincular(QStringLiteral("REFERENCIAL"), item.Referencial);
    c.Vincular(QStringLiteral("CODIGO_ARQUIVO"), item.Arquivo);
    c.Vincular(QStringLiteral("CODIGO_ITEM"), item.CodigoItem);
    c.Vincular(QStringLiteral("PASSO"), item.Passo);
    c.Vincular(QStringLiteral("RESULTA"), item.Resulta);
    c.Vincular(QStringLiteral("EXPRESSAO"), item.Expressao);
    c.Vincular(QStringLiteral("PARAMETRO"), item.Parametro ? QStringLiteral("S") : QStringLiteral("N"));
    c.Vincular(QStringLiteral("DESCRICAO"), item.Descricao);
    c.Vincular(QStringLiteral("DECIMAIS"), item.Decimais);
    c.Vincular(QStringLiteral("TIPO"), item.Tipo);
    c.Vincular(QStringLiteral("ORDEM"), item.Ordem);
    if (novo)
        c.Executar();
    else
        c.ExecutarUmaLinha();
}

void TCadastroRemessa::SalvarItem(TItemRemessa &item, bool novo, TMotorRemessa &motor) const
{
    // Derived from the code on each save, whatever the caller put there, so an item moved to
    // another section is also sorted into it.
    item.Ordem = OrdemSecaoRemessa(item.CodigoItem);
    if (item.Parametro) {
        motor.VerificarParametro(item);
    } else {
        bool passoRepetido = false;
        bool labelRepetido = false;
        const QString label = item.Resulta.trimmed().toUpper();
        for (const TItemRemessa &outro : Itens(item.Arquivo, item.CodigoItem)) {
            // When editing, the stored row of the item itself must not count as a duplicate.
            if (!novo && outro.Referencial == item.Referencial)
                continue;
            passoRepetido = passoRepetido || outro.Passo == item.Passo;
            // A label is compared in trimmed upper case, the same form in which the interpreter
            // looks it up. The search covers the item's own line, and a row with the same step
            // number is left to the other flag.
            labelRepetido = labelRepetido
                || (label.startsWith(u':') && outro.Passo != item.Passo && outro.Resulta.trimmed().toUpper() == label);
        }
        // The engine gets both findings and checks the step before any transaction opens, so an
        // error raised here leaves the database untouched.
        motor.VerificarPasso(item, passoRepetido, labelRepetido);
    }
    TTransacao transacao(AliasPadrao);
    GravarItem(item, novo);
    // Parameters keep their number; a step's line is put back into fives. A step saved as 7
    // between 5 and 10 gives 5, 7, 10, which becomes 5, 10, 15.
    if (!item.Parametro)
        AtualizaPasso(item.Arquivo, item.CodigoItem, item.Passo);
    transacao.Confirmar();
    // Renumbering happened in the table, so the item is read back. In the example above the
    // caller's 7 becomes 10, and a later save or deletion then starts from the stored number.
    if (!item.Parametro) {
        for (const TItemRemessa &salvo : Itens(item.Arquivo, item.CodigoItem))
            if (salvo.Referencial == item.Referencial)
                item.Passo = salvo.Passo;
    }
}

void TCadastroRemessa::ExcluirItem(const TItemRemessa &item, const TLayoutRemessa &layout) const
{
    TTransacao transacao(AliasPadrao);
    Auditar(QStringLiteral("Excluíu o passo \"") + item.Expressao + QStringLiteral("\" do layout ") + layout.NomeArquivo);
    TConsulta apagar(AliasPadrao);
    apagar.Preparar(QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS where REFERENCIAL = :REFERENCIAL"));
    apagar.Vincular(QStringLiteral("REFERENCIAL"), item.Referencial);
    apagar.ExecutarUmaLinha();
    // Later steps close the gap before the line is renumbered. Deleting 10 from 5, 10, 15 first
    // turns 15 into 14, and the renumbering then gives 5, 10.
    if (!item.Parametro) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update UVE_ARQUIVO_REMESSA_ITENS set PASSO = (PASSO - 1) "
                                   "where (CODIGO_ARQUIVO = :ARQUIVO) and (CODIGO_ITEM = :ITEM) and (PASSO > :PASSO)"),
                    {{QStringLiteral("ARQUIVO"), item.Arquivo},
                     {QStringLiteral("ITEM"), item.CodigoItem},
                     {QStringLiteral("PASSO"), item.Passo}});
        // The 0 forces the renumbering: the shortcut in AtualizaPasso needs the value to equal
        // five times the number of steps, and a line that has steps cannot meet that with 0.
        AtualizaPasso(item.Arquivo, item.CodigoItem, 0);
    }
    transacao.Confirmar();
}

// Renumbers a line as 5, 10, 15 and so on in its present order, which leaves room to insert steps
// between two others. It opens its own TTransacao, although the callers here already have one
// open.
void TCadastroRemessa::AtualizaPasso(int arquivo, const QString &codigoItem, int registroNovo)
{
    const QList<TItemRemessa> passos = Itens(arquivo, codigoItem);
    const int n = int(passos.size());
    if (n == 0)
        return;
    // A step appended at its proper place needs no work: with three steps and the new one stored
    // as 15, the last is 15 and 3 * 5 is 15. The shortcut looks at the last step alone and takes
    // the earlier ones as already in fives.
    if (passos.last().Passo == registroNovo && registroNovo == n * 5 && registroNovo % 5 == 0)
        return;
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("update UVE_ARQUIVO_REMESSA_ITENS set PASSO = :PASSO where REFERENCIAL = :REFERENCIAL"));
    // Going from the last step down keeps a number from being given out while a later step still
    // holds it: in 5, 7, 10 the 10 moves to 15 before the 7 takes 10. Rows are addressed by key,
    // so the changes do not disturb the list already read.
    for (int i = n - 1; i >= 0; --i) {
        c.Vincular(QStringLiteral("PASSO"), (i + 1) * 5);
        c.Vincular(QStringLiteral("REFERENCIAL"), passos.at(i).Referencial);
        c.ExecutarUmaLinha();
    }
    transacao.Confirmar();
}

// Version and subversion are turned into one number before comparing, so they are not judged
// separately. The test is strict: 9.4 itself passes.
void TCadastroRemessa::VerificarVersao()
{
    const TVersaoModulo versao{VersaoBanco(QStringLiteral("UVEZ"), 0), SubVersaoBanco(QStringLiteral("UVEZ"), 0)};
    if (NumeroVersaoBanco(versao) < NumeroVersaoBanco(TVersaoModulo{9, 4}))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Esta versao requer o UVEZ na versao 9.4 ou superior"));
}
