#include "ExecucaoCritica.h"

#include "AtualizadorDivida.h"
#include "Banco.h"
#include "Calculo.h"
#include "ConsultaPartes.h"
#include "CriticaLote.h"
#include "CriticaPartes.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "ListaChaves.h"
#include "LoteExecucao.h"
#include "MathParser.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <map>
#include <numeric>
#include <memory>
#include <optional>
#include <utility>

namespace execucao_critica {

const QString Titulo = QStringLiteral("Criticar Inscrições");

// An item of the batch with what its last critique stored.
struct TItem
{
    int Item = 0;
    int Divida = 0;
    int Devedor = 0;
    QString Inscricao;
    QString Modulo;
    QString Ano;
    QString Ida;
    TCriticaAnterior Anterior;
};

// The items in the order of the batch window's item list.
QList<TItem> Itens(int lote)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select I.ID_LOTE_ITENS, I.ID_DIVIDA, L.D019, L.D001, L.D004, cast(L.D017 || '/' || L.D028 as varchar(16)), "
        "I.CRIT_FRACAO, I.CRIT_END_ENT, I.CRIT_END_IMO, I.CRIT_CPF, I.CRIT_CONT, I.CRIT_SIT, I.CRIT_PARTES, L.D011 "
        "from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :LOTE "
        "order by I.ID_AGRUPA_CONTRIBUINTE, L.D019 desc, L.D011 desc, L.D045, L.D010 desc, L.D004 desc, L.D000 desc"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TItem> itens;
    while (consulta.Proximo()) {
        TItem item;
        item.Item = consulta.Valor(0).toInt();
        item.Divida = consulta.Valor(1).toInt();
        item.Inscricao = consulta.Valor(2).toString().trimmed();
        item.Modulo = consulta.Valor(3).toString().trimmed();
        item.Ano = consulta.Valor(4).toString().trimmed();
        item.Ida = consulta.Valor(5).toString();
        item.Anterior = {consulta.Valor(6).toString(), consulta.Valor(7).toString(), consulta.Valor(8).toString(),
                         consulta.Valor(9).toString(), consulta.Valor(10).toString(), consulta.Valor(11).toString(),
                         consulta.Valor(12).toString()};
        item.Devedor = consulta.Valor(13).toInt();
        itens.append(item);
    }
    return itens;
}

// The debts and their debtors as they stand after the update, read in
// slices of bound keys; a debt not found has empty data.
QHash<int, TDadosCritica> LerDados(const QList<int> &dividas)
{
    QHash<int, TDadosCritica> lidos;
    LerPorFatias(
        AliasPadrao,
        QStringLiteral(
            "select L.D000, L.D010, L.D038, L.D029, P.ID_TP_ENTIDADE, PF.CPF, PJ.CNPJ, P.NOME_RAZAO from KOLT_LDIVIDA L "
            "left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011) "
            "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = L.D011) "
            "left join ROJ_PESSOA_JURIDICA PJ on (PJ.ID_PESSOA_JURIDICA = L.D011) where %1"),
        QStringLiteral("L.D000"), dividas, [&](const TConsulta &consulta) {
            TDadosCritica d;
            d.Valor = consulta.Valor(1).toDouble();
            d.Fracao = consulta.Valor(2).toDouble();
            d.Status = consulta.Valor(3).toInt();
            d.PessoaJuridica = consulta.Valor(4).toInt() == 1;
            d.Cpf = consulta.Valor(5).toString().trimmed();
            d.Cnpj = consulta.Valor(6).toString().trimmed();
            d.Nome = consulta.Valor(7).toString();
            lidos.insert(consulta.Valor(0).toInt(), d);
        });
    return lidos;
}

// The person of the registration, for a debtor without a name.
QString NomeCadastro(const TItem &item)
{
    const QString sql = item.Modulo == QStringLiteral("PONF")
                            ? QStringLiteral("select M012 from DRYX_MOBILIARIO where M000 = :INSCRICAO")
                            : QStringLiteral("select I011 from DRYX_IMOVEIS where I000 = :INSCRICAO");
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("INSCRICAO"), item.Inscricao}}).toString().trimmed();
}

// Brings the debts (D000 joined by ",") to date in one run of the updater.
void Atualizar(IAtualizaDivida &atualizador, const QString &dividas)
{
    try {
        atualizador.SetConcatenacaoD000(dividas);
        atualizador.SetCalculoObrigatorio(true);
        atualizador.Preparar();
        atualizador.Calcular();
    } catch (const EAbortado &) {
        throw;
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Aviso"), erro.Mensagem() + QStringLiteral("\r\n")
                                                   + QStringLiteral("Pré-ajuizamento não realizado. Erro na atualização "
                                                                    "da dívida!"));
    }
}

// What the critique of one item found.
struct TItemCriticado
{
    TDadosCritica Dados;
    TResultadoCritica Resultado;
    QList<TPessoaCritica> Pessoas;
};

// What was read of an item apart from its chunk's debts.
struct TItemLido
{
    int Indice = 0;
    QString FaltasEntrega;
    QList<TPessoaParte> Pessoas;
};

// The bar counts the run's items while the batch run goes by chunks: each
// item tells itself, the chunks are not shown.
class TProgressoDosItens final : public IControleProgresso
{
public:
    TProgressoDosItens(IControleProgresso *progresso, int itens)
        : FProgresso(progresso)
        , FItens(itens)
    {
    }
    void InitProgress(int, const QString &texto, bool tempos) override
    {
        if (FProgresso)
            FProgresso->InitProgress(FItens, texto, tempos);
    }
    void UpdateProgress(const QString &) override {}
    void EndProgress() override
    {
        if (FProgresso)
            FProgresso->EndProgress();
    }
    bool ParadaSolicitada() const override { return FProgresso && FProgresso->ParadaSolicitada(); }
    void Item(const QString &nome)
    {
        if (FProgresso)
            FProgresso->UpdateProgress(QStringLiteral(" - ") + nome);
    }

private:
    IControleProgresso *FProgresso;
    int FItens;
};

void Contar(TContadoresCritica &contadores, const TResultadoCritica &r)
{
    contadores.Fracao += r.Fracao ? 1 : 0;
    contadores.EnderecoEntrega += r.EnderecoEntrega ? 1 : 0;
    contadores.EnderecoImovel += r.EnderecoImovel ? 1 : 0;
    contadores.CpfCnpj += r.CpfCnpj ? 1 : 0;
    contadores.Contribuinte += r.Contribuinte ? 1 : 0;
    contadores.Situacao += r.Situacao ? 1 : 0;
    contadores.Partes += r.Partes ? 1 : 0;
    contadores.Pendencias += r.Algum() ? 1 : 0;
}

} // namespace execucao_critica

TDecisaoCritica TExecucaoCritica::Decidir(const TFimCritica &fim, bool caracteresEspeciais, const QString &tempos)
{
    TDecisaoCritica decisao;
    if (fim.Interrompido)
        return decisao;
    int contam = 0;
    for (const TLinhaCritica &linha : fim.Linhas) {
        TResultadoCritica outros = linha.Resultado;
        outros.Contribuinte = false;
        const bool soCaracteres = linha.Resultado.CaracteresInvalidos && !outros.Algum();
        outros = linha.Resultado;
        outros.Partes = false;
        // A minor among the parties is a warning: alone it does not hold
        // pre-filing back.
        const bool soAvisoDePartes = linha.Resultado.Partes && linha.Dados.ResultadoPartes == cpSomenteAviso
                                     && !outros.Algum();
        if (!(caracteresEspeciais && soCaracteres) && !soAvisoDePartes)
            ++contam;
    }
    if (contam > 0) {
        decisao.Mensagem = tempos;
        return decisao;
    }
    decisao.PreAjuizar = true;
    decisao.Mensagem = QStringLiteral("Não há inscrições criticadas%1. O pré-ajuizamento já pode ser realizado.%2%3")
                           .arg(fim.Linhas.isEmpty() ? QString() : QStringLiteral(", ou somente inscrições com alertas"),
                                QStringLiteral("\r\n"), tempos);
    return decisao;
}

TCorrecaoFracoes TExecucaoCritica::CorrigirFracoes(QList<TLinhaCritica *> linhas)
{
    TCorrecaoFracoes correcao;
    TTransacao transacao(AliasPadrao);
    for (TLinhaCritica *linha : linhas) {
        if (linha->Dados.FracaoCorreta == 1) {
            ++correcao.Quitados;
            continue;
        }
        if (!linha->Resultado.Fracao || linha->FracaoCorrigida)
            continue;
        // The fraction was read by the critique, before this unit: locked, it
        // must still be the one read.
        const std::optional<QVariantList> atual = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                                              {QStringLiteral("D038")},
                                                              {{QStringLiteral("D000"), linha->Divida}});
        if (!atual || !TCriticaLote::FracoesIguais(atual->at(0).toDouble(), linha->Dados.Fracao)) {
            correcao.Mudadas.append(linha->Divida);
            continue;
        }
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D038 = :FRACAO where D000 = :DIVIDA"),
                    {{QStringLiteral("FRACAO"), linha->Dados.FracaoCorreta}, {QStringLiteral("DIVIDA"), linha->Divida}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_INSCRICOES set CRIT_FRACAO = 'N' where ID_LOTE_ITENS = :ITEM"),
                    {{QStringLiteral("ITEM"), linha->Item}});
        ++correcao.Alterados;
    }
    transacao.Confirmar();
    for (TLinhaCritica *linha : linhas)
        if (linha->Dados.FracaoCorreta != 1 && linha->Resultado.Fracao && !correcao.Mudadas.contains(linha->Divida))
            linha->FracaoCorrigida = true;
    return correcao;
}

QString TExecucaoCritica::TextoOpcoes(const TChecagensCritica &c)
{
    QStringList marcadas;
    const std::pair<bool, const char16_t *> opcoes[] = {
        {c.Fracao, u"Fração Paga"},
        {c.EnderecoEntrega, u"Endereço de Entrega"},
        {c.EnderecoImovel, u"Endereço do Imóvel / Mobiliário"},
        {c.CpfCnpj, u"C.P.F. / C.N.P.J."},
        {c.Contribuinte, u"Contribuinte"},
        {c.Situacao, u"Situação da Dívida"},
        {c.Partes, u"Demais Interessados"},
    };
    for (const auto &[marcada, texto] : opcoes)
        if (marcada)
            marcadas.append(QString::fromUtf16(texto));
    return QStringLiteral("Opções de Crítica utilizadas: ") + marcadas.join(u',');
}

double TExecucaoCritica::FracaoCorreta(int divida)
{
    return FracaoCorreta(divida, TRegrasFracao::Ler());
}

double TExecucaoCritica::FracaoCorreta(int divida, const TRegrasFracao &regras)
{
    const int formula = regras.Formula;
    if (formula <= 0 || regras.ProcedimentoFracaoPaga)
        return TCriticaLote::FracaoPorAcordos(divida, regras);
    CalculoInicia();
    TFormulaRec rec;
    double fracao = 0;
    try {
        rec = IniciaFormula(formula, nullptr);
        if (rec.Parser) {
            rec.Parser->SetVar(QStringLiteral("I_REFDIVIDA"), divida);
            CalcularFormula(rec);
            fracao = rec.Parser->GetVar(QStringLiteral("T_FRACAO")).ParaNumero();
        }
    } catch (...) {
        if (rec.Parser)
            FinalizaFormula(rec);
        CalculoFinaliza();
        throw;
    }
    if (rec.Parser)
        FinalizaFormula(rec);
    CalculoFinaliza();
    return fracao;
}

namespace execucao_critica {

// The correct paid fractions of the debts: by agreements and deductions
// read in groups, or each by the module's formula.
QHash<int, double> FracoesCorretas(const QList<int> &dividas, const TRegrasFracao &regras)
{
    if (regras.Formula <= 0 || regras.ProcedimentoFracaoPaga)
        return TCriticaLote::FracoesPorAcordos(dividas, regras);
    QHash<int, double> fracoes;
    for (const int divida : dividas)
        fracoes.insert(divida, TExecucaoCritica::FracaoCorreta(divida, regras));
    return fracoes;
}

// What a run reads once and its chunks share.
struct TRodadaCritica
{
    TChecagensCritica Checagens;
    TLoteExecucao Lote;
    QString Efcpfcpj;
    int EnderecoParte = 0;
    QDate Hoje;
    TRegrasFracao Regras;
    QList<TItem> Itens;
    std::unique_ptr<TEnderecoEntregaCritica> Entrega;
    std::unique_ptr<TEnderecoImovelCritica> Imovel;
    std::unique_ptr<IAtualizaDivida> Atualizador;
};

// The debts of a chunk's items (their positions) the run does not pass
// over, brought to date together.
void AtualizarBloco(TRodadaCritica &r, const QList<int> &posicoes)
{
    if (!r.Atualizador)
        return;
    QStringList dividas;
    for (const int i : posicoes)
        if (!TCriticaLote::Pular(r.Checagens, r.Itens.at(i).Anterior))
            dividas.append(QString::number(r.Itens.at(i).Divida));
    if (!dividas.isEmpty())
        Atualizar(*r.Atualizador, dividas.join(u','));
}

// The run's chunks: the items' positions cut into chunks of
// TExecucaoCritica::ItensPorConfirmacao in the order of their debts' keys,
// each chunk's positions in the order of the item list. The update writes
// each debt's row and its instalments': a chunk of neighbouring keys writes
// pages of its own, where a chunk of the list would write nearly every
// page of those tables at every commit.
QList<QList<int>> Blocos(const QList<TItem> &itens)
{
    constexpr int tamanho = TExecucaoCritica::ItensPorConfirmacao;
    QList<int> posicoes(itens.size());
    std::iota(posicoes.begin(), posicoes.end(), 0);
    std::stable_sort(posicoes.begin(), posicoes.end(),
                     [&itens](int a, int b) { return itens.at(a).Divida < itens.at(b).Divida; });
    QList<QList<int>> blocos;
    for (qsizetype inicio = 0; inicio < posicoes.size(); inicio += tamanho) {
        QList<int> bloco = posicoes.mid(inicio, tamanho);
        std::sort(bloco.begin(), bloco.end());
        blocos.append(bloco);
    }
    return blocos;
}

// The parties of the items read, each into its own.
void LerPartes(const TRodadaCritica &r, QList<TItemLido> &lidos)
{
    QList<TItemPartes> itens;
    for (const TItemLido &lido : std::as_const(lidos)) {
        const TItem &item = r.Itens.at(lido.Indice);
        itens.append({item.Divida, item.Item, item.Devedor});
    }
    const QList<QList<TPessoaParte>> pessoas = TConsultaPartes::Ler(itens, r.Hoje, r.EnderecoParte);
    for (qsizetype k = 0; k < lidos.size(); ++k)
        lidos[k].Pessoas = pessoas.at(k);
}

// The checks of a chunk's items over their debts, fractions and properties
// read together; their results and persons written together. Gives what
// each item found, by its position.
std::map<int, TItemCriticado> CriticarLidos(TRodadaCritica &r, QList<TItemLido> &lidos)
{
    const TChecagensCritica &c = r.Checagens;
    if (c.Partes)
        LerPartes(r, lidos);
    QList<int> dividas;
    QList<std::pair<QString, QString>> inscricoes;
    for (const TItemLido &lido : std::as_const(lidos)) {
        dividas.append(r.Itens.at(lido.Indice).Divida);
        inscricoes.append({r.Itens.at(lido.Indice).Inscricao, r.Itens.at(lido.Indice).Modulo});
    }
    const QHash<int, TDadosCritica> dadosLidos = LerDados(dividas);
    const QHash<int, double> fracoes = FracoesCorretas(dividas, r.Regras);
    const QStringList faltasImovel = r.Imovel ? r.Imovel->Faltas(inscricoes) : QStringList();

    std::map<int, TItemCriticado> criticados;
    QList<std::pair<int, TResultadoCritica>> resultados;
    QList<std::pair<int, QList<TPessoaParte>>> pessoas;
    for (qsizetype k = 0; k < lidos.size(); ++k) {
        const TItemLido &lido = lidos.at(k);
        const TItem &item = r.Itens.at(lido.Indice);
        TItemCriticado criticado;
        TDadosCritica &dados = criticado.Dados;
        dados = dadosLidos.value(item.Divida);
        dados.FracaoCorreta = fracoes.value(item.Divida);
        if (c.Contribuinte && dados.Nome.trimmed().isEmpty())
            dados.NomeCadastro = NomeCadastro(item);
        dados.FaltasEntrega = lido.FaltasEntrega;
        if (r.Imovel)
            dados.FaltasImovel = faltasImovel.at(k);
        if (c.Partes) {
            const TResultadoCriticaPartes partes =
                TCriticaPartesItem::Avaliar(item.Item, lido.Pessoas, r.Hoje, c.SomenteSemCriticaOuComProblemas, c.CpfCnpj);
            dados.ResultadoPartes = partes.Resultado;
            dados.LogPartes = partes.Log;
            dados.PrincipalRemovido = partes.PrincipalRemovido;
            criticado.Pessoas = partes.Pessoas;
            pessoas.append({item.Item, lido.Pessoas});
        }
        criticado.Resultado = TCriticaLote::Criticar(c, dados, r.Lote.Tipo, r.Lote.Modo, r.Efcpfcpj);
        resultados.append({item.Item, criticado.Resultado});
        criticados[lido.Indice] = criticado;
    }
    if (c.Partes)
        TCriticaPartesItem::Gravar(pessoas, c.SomenteSemCriticaOuComProblemas);
    TCriticaLote::Gravar(resultados, c);
    return criticados;
}

// The persons' table has grown by a chunk, maybe from empty. PostgreSQL
// keeps a session's plans (its prepared statements, the party function's
// queries) made while the table was empty, and a key read over it would
// walk the whole table for ever; its figures counted again, the next
// chunks' plans read it by its key. Firebird reads by the key whatever it
// counted.
void RenovarEstatisticasDasPessoas()
{
    const QString sql = TDialeto::DaConexao(AliasPadrao).RenovarEstatisticas(QStringLiteral("ZEQ_CRITICA_PESSOA"));
    if (!sql.isEmpty())
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), sql);
}

} // namespace execucao_critica

TFimCritica TExecucaoCritica::Executar(int lote, const TChecagensCritica &checagensPedidas, IControleProgresso *progresso)
{
    using namespace execucao_critica;
    TCriticaLote::ConferirParametros();
    TRodadaCritica r;
    r.Checagens = checagensPedidas;
    r.Checagens.Fracao = true;
    const TChecagensCritica &checagens = r.Checagens;
    r.Lote = TLotesExecucao::Ler(lote);
    const bool atualizar = ParametroValor(QStringLiteral("APENEXEC"), QStringLiteral("KOLT"), QStringLiteral("N"))
                               .toString()
                               .trimmed()
                           == QStringLiteral("N");
    const TParametrosLoteExecucao parametros = TParametrosLoteExecucao::Ler();
    r.Efcpfcpj = parametros.ValidacaoDocumento;
    r.Itens = Itens(lote);
    const QList<TItem> &itens = r.Itens;
    r.EnderecoParte = parametros.EnderecoParte;
    if (checagens.Partes) {
        TConsultaPartes::Preparar();
        r.Hoje = ValorUnicoSQL(AliasPadrao,
                               QStringLiteral("select cast(current_timestamp as date) from ZEQ_LOTE where ID_LOTE = :LOTE"),
                               {{QStringLiteral("LOTE"), lote}})
                     .toDate();
    }

    r.Regras = TRegrasFracao::Ler();
    TFimCritica fim;
    fim.Opcoes = TextoOpcoes(checagens);
    fim.Contadores.Total = int(itens.size());
    if (checagens.EnderecoEntrega)
        r.Entrega = std::make_unique<TEnderecoEntregaCritica>();
    if (checagens.EnderecoImovel)
        r.Imovel = std::make_unique<TEnderecoImovelCritica>(checagens.PartesImovel);
    if (atualizar) {
        r.Atualizador = TFabrica<IAtualizaDivida>::Criar();
        r.Atualizador->SetFormulaPadrao(TParametrosDividas::Ler().FormulaExecucao);
        r.Atualizador->SetExibeForm(false);
    }

    // The items go in chunks (Blocos), each chunk one unit of the batch
    // run: the chunk's debts brought to date together, each item's own
    // queries, then the chunk's debts read together and its results written
    // together. What an item found is kept by its position.
    std::map<int, TItemCriticado> criticados;
    TProgressoDosItens barra(progresso, int(itens.size()));
    TExecucaoLote execucao(AliasPadrao, &barra);
    execucao.PararNaPrimeiraRecusa(true);
    execucao.JuntarUnidadesDosItens(true);
    bool parouNoBloco = false;
    bool pessoasContadas = false;
    const QList<QList<int>> blocos = Blocos(itens);
    const auto criticarBloco = [&](int bloco) {
        const QList<int> &posicoes = blocos.at(bloco);
        AtualizarBloco(r, posicoes);
        QList<TItemLido> lidos;
        for (qsizetype k = 0; k < posicoes.size(); ++k) {
            if (k > 0 && execucao.ParadaSolicitada()) {
                parouNoBloco = true;
                break;
            }
            const TItem &item = itens.at(posicoes.at(k));
            if (!TCriticaLote::Pular(checagens, item.Anterior)) {
                TItemLido lido;
                lido.Indice = posicoes.at(k);
                if (r.Entrega)
                    lido.FaltasEntrega = r.Entrega->Ler(item.Inscricao, item.Modulo);
                lidos.append(lido);
            }
            barra.Item(item.Inscricao);
        }
        if (r.Entrega)
            r.Entrega->Conferir();
        for (auto &[i, criticado] : CriticarLidos(r, lidos))
            criticados[i] = std::move(criticado);
        if (checagens.Partes && !lidos.isEmpty() && !pessoasContadas && bloco + 1 < blocos.size()) {
            RenovarEstatisticasDasPessoas();
            pessoasContadas = true;
        }
    };
    const TResultadoLote resultado = execucao.Executar(
        int(blocos.size()), Titulo, [&](int bloco) { return itens.at(blocos.at(bloco).first()).Inscricao; },
        criticarBloco);
    for (const auto &[i, criticado] : criticados) {
        const TItem &item = itens.at(i);
        const TResultadoCritica &r = criticado.Resultado;
        Contar(fim.Contadores, r);
        fim.Pessoas.append(criticado.Pessoas);
        if (r.Algum())
            fim.Linhas.append({item.Item, item.Divida, item.Inscricao, item.Ano, item.Ida, criticado.Dados, r});
    }
    if (resultado.Recusados > 0)
        throw ERecusa(Titulo, execucao.Recusas().first().Motivo);
    fim.Interrompido = resultado.Interrompido || parouNoBloco;
    return fim;
}
