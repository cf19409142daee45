#include "InscricaoLivro.h"

#include "AntesDeConfirmar.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Inscricao.h"
#include "LivroDivida.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "TravaNomeada.h"

#include <QTime>

#include <algorithm>
#include <optional>

namespace {
namespace inscricaolivro {

const QString TituloAvancar = QStringLiteral("Avançar");

// The debts of the module still to be put into a book: no page, no book
// or no inscription number. A debt holding all three is in its book for
// good, whatever year that book is of: old debts go into their own year's
// book, and listing them again would inscribe them twice.
const QString CondicaoSemLivro =
    QStringLiteral("a.D001 = :MODULO and a.D029 < 3 and (coalesce(a.D005, 0) <= 0 or coalesce(a.D002, 0) <= 0 "
                   "or coalesce(a.D017, 0) <= 0)");

QString Parametro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

QString DuracaoTexto(qint64 segundos)
{
    return QTime(0, 0).addSecs(static_cast<int>(segundos % 86400)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace inscricaolivro
} // namespace

using namespace inscricaolivro;

TParametrosInscricaoLivro TParametrosInscricaoLivro::Ler()
{
    TParametrosInscricaoLivro p;
    p.AgruparCDA = Parametro(QStringLiteral("AGRUPCDA"), QStringLiteral("N")) == QLatin1String("S");
    p.FolhaInicial = TParametrosDividas::Ler().FolhaInicial;
    if (p.FolhaInicial <= 0)
        p.FolhaInicial = 2;
    p.SoEmAberto = Parametro(QStringLiteral("INSCLVEA"), QStringLiteral("N")) == QLatin1String("S");
    return p;
}

QList<int> AnosSemLivro(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select distinct a.D045 from KOLT_LDIVIDA a where %1").arg(CondicaoSemLivro));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QList<int> anos;
    while (consulta.Proximo()) {
        const int ano = consulta.Valor(0).toString().trimmed().toInt();
        if (ano <= 0)
            throw ERecusa(QStringLiteral("Atribuir livro ao ano da dívida"),
                          QStringLiteral("Há inscrições sem o ano da dívida preenchido.\r"
                                         "Favor contatar o Suporte para continuar."));
        if (!anos.contains(ano))
            anos.append(ano);
    }
    std::sort(anos.begin(), anos.end());
    return anos;
}

TSentencaLote SentencaAnosSemLivro(const QString &modulo)
{
    TSentencaLote s;
    s.Sql = QStringLiteral("select distinct a.D045 as ANODIVIDA, cast(null as integer) as REFLIVRO "
                           "from KOLT_LDIVIDA a where %1 order by 1")
                .arg(CondicaoSemLivro);
    s.Valores = {{QStringLiteral("MODULO"), modulo}};
    return s;
}

QList<TLivroInscricao> LivrosDoAno(const QString &modulo, int ano)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select l.REFERENCIAL, l.LIVRO, l.MODLIVRO, l.ANO, l.DESCRICAO from KOLT_LIVROS l "
                                     "where l.STATUS = 'A' and l.TIPO_LIVRO = 'D' and (l.COMPOSICAO = 'V' or l.ANO = :ANO) "
                                     "and exists (select 1 from KOLT_LIVROS_USO u where u.ID_LIVRO = l.REFERENCIAL "
                                     "and u.MODULO = :MODULO) order by l.LIVRO, l.REFERENCIAL"));
    consulta.Vincular(QStringLiteral("ANO"), ano > 0 ? ano : -1);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QList<TLivroInscricao> livros;
    while (consulta.Proximo())
        livros.append({consulta.Valor(0).toInt(),
                       QStringLiteral("%1 - Modelo: %2 - Ano: %3 - %4")
                           .arg(consulta.Valor(1).toString(), consulta.Valor(2).toString(),
                                consulta.Valor(3).toString(), consulta.Valor(4).toString().trimmed())});
    return livros;
}

bool CompetenciaEncerrada(const QString &modulo, int ano)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from UVE_COMPETENCIAS where MODULO = :MODULO "
                                        "and COMPETENCIA = :COMPETENCIA and SITUACAO = 3"),
                         {{QStringLiteral("MODULO"), modulo},
                          {QStringLiteral("COMPETENCIA"), QStringLiteral("%1").arg(ano) + QStringLiteral("00")}})
               .toInt()
        > 0;
}

void ValidarAvancoInscricaoLivro(const QString &exercicio, const QDate &data, const QList<int> &anos,
                                 const QMap<int, int> &livroPorAno)
{
    if (exercicio.trimmed().isEmpty())
        throw ERecusa(TituloAvancar, QStringLiteral("Exercício da Inscrição não preenchido!"));
    if (!data.isValid())
        throw ERecusa(TituloAvancar, QStringLiteral("Data de Inscrição não preenchida!"));
    for (const int ano : anos)
        if (livroPorAno.value(ano, 0) <= 0)
            throw ERecusa(TituloAvancar, QStringLiteral("É necessário selecionar livro para todos os anos!"));
}

TSentencaLote SentencaDividasSemLivro(const QString &modulo, const QString &condicao, int limite,
                                      const TParametrosInscricaoLivro &parametros)
{
    // The debtor's name comes from the persons' register the database keeps.
    const QString nome = Info.UsaRojPessoa
                             ? QStringLiteral("(select p.NOME_RAZAO from ROJ_PESSOA p where p.ID_PESSOA = a.D011)")
                             : QStringLiteral("(select p.P001 from DRYX_PESSOAS p where p.P000 = a.D011)");
    QString sql = QStringLiteral("select a.D000 as INSCRICAO, a.D019 as INSC_ORIGEM, a.D004 as ANO_COBRANCA, "
                                 "%1 as NOME, a.D011 as CODIGODEVEDOR, "
                                 "case a.D029 when 0 then 'Em Aberto' when 1 then 'Em Acordo' else 'Em Execucao' end "
                                 "as SITUACAO, t.DESCRICAO as TRIBUTOS, a.D009 as VALOR_INICIAL, a.D010 as VALOR_ATUAL, "
                                 "a.D002 as REF_LIVRO, a.D045 as ANO_DIV, a.D001 as MODULO, coalesce(a.D056, 0) as CDA, "
                                 "coalesce(a.D017, 0) as NUMERO_INSCRICAO "
                                 "from KOLT_LDIVIDA a left join ZEQ_TRIBUTOS t on t.TRIBUTO = a.D020 where %2")
                      .arg(nome, CondicaoSemLivro);
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(condicao);
    if (parametros.SoEmAberto)
        sql += QStringLiteral(" and a.D029 = 0");
    const QString ordem = parametros.AgruparCDA ? QStringLiteral("MODULO, INSCRICAO, CODIGODEVEDOR")
                                                : QStringLiteral("ANO_COBRANCA, INSCRICAO");
    if (limite > 0)
        sql = QStringLiteral("select * from (%1 order by %2 $$rows(%3)$$) X").arg(sql, ordem).arg(limite);
    sql += QStringLiteral(" order by %1").arg(ordem);
    TSentencaLote s;
    s.Sql = sql;
    s.Valores = {{QStringLiteral("MODULO"), modulo}};
    return s;
}

QList<TDividaSemLivro> LerDividasSemLivro(const TSentencaLote &sentenca)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TDividaSemLivro> dividas;
    while (consulta.Proximo()) {
        TDividaSemLivro d;
        d.Inscricao = consulta.Valor(QStringLiteral("INSCRICAO")).toInt();
        d.InscOrigem = consulta.Valor(QStringLiteral("INSC_ORIGEM")).toString();
        d.AnoCobranca = consulta.Valor(QStringLiteral("ANO_COBRANCA")).toString();
        d.Nome = consulta.Valor(QStringLiteral("NOME")).toString();
        d.CodigoDevedor = consulta.Valor(QStringLiteral("CODIGODEVEDOR")).toInt();
        d.Situacao = consulta.Valor(QStringLiteral("SITUACAO")).toString().trimmed();
        d.Tributos = consulta.Valor(QStringLiteral("TRIBUTOS")).toString().trimmed();
        d.ValorInicial = consulta.Valor(QStringLiteral("VALOR_INICIAL")).toDouble();
        d.ValorAtual = consulta.Valor(QStringLiteral("VALOR_ATUAL")).toDouble();
        d.RefLivro = consulta.Valor(QStringLiteral("REF_LIVRO")).toInt();
        d.AnoDiv = consulta.Valor(QStringLiteral("ANO_DIV")).toString().trimmed().toInt();
        d.Modulo = consulta.Valor(QStringLiteral("MODULO")).toString();
        d.CDA = consulta.Valor(QStringLiteral("CDA")).toInt();
        d.NumeroInscricao = consulta.Valor(QStringLiteral("NUMERO_INSCRICAO")).toInt();
        dividas.append(d);
    }
    return dividas;
}

QString TResultadoInscricaoLivro::Mensagem() const
{
    const qint64 segundos = Inicio.secsTo(Fim);
    QString texto = QStringLiteral("%1 dívida(s) processada(s).\rInicio: %2  -  Fim: %3  =  %4")
                        .arg(Processados)
                        .arg(Inicio.toString(QStringLiteral("hh:mm:ss")), Fim.toString(QStringLiteral("hh:mm:ss")),
                             DuracaoTexto(segundos));
    if (!Recusas.isEmpty())
        texto += QStringLiteral("\r%1 dívida(s) não inscrita(s) por erro.\rDeseja visualizar o log das inscrições?")
                     .arg(Recusas.size());
    return texto;
}

TInscricaoLivro::TInscricaoLivro(const TOpcoesInscricaoLivro &opcoes, const TParametrosInscricaoLivro &parametros)
    : FOpcoes(opcoes)
    , FParametros(parametros)
{
}

int TInscricaoLivro::MaiorNumero(const QString &coluna)
{
    // The highest of the exercise through the index (D028, column), read
    // under the exercise's lock that every inscription takes.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA where D028 = :ANO and %1 is not null "
                                     "order by D028 desc, %1 desc $$rows(1)$$")
                          .arg(coluna));
    consulta.Vincular(QStringLiteral("ANO"), FOpcoes.Exercicio);
    return consulta.ValorUnico().toInt();
}

// The exercise's lock, taken once per transaction: while it is held nobody
// else numbers the exercise, so the highest numbers read once are counted
// on in memory until the transaction ends.
void TInscricaoLivro::TravarNumeros(TEstadoExecucao &estado)
{
    if (estado.TravadosEm == *FConfirmacoes)
        return;
    TravarNome(AliasPadrao, NomeTravaInscricao(FOpcoes.Exercicio));
    estado.UltimaInscricao = MaiorNumero(QStringLiteral("D017"));
    estado.UltimaCDA = MaiorNumero(QStringLiteral("D056"));
    estado.TravadosEm = *FConfirmacoes;
    // Committed, the lock is gone: the next debt takes it again. Undone, the
    // run goes back to a state from before it. The books' counters, moved
    // on in memory, are written once as the transaction ends, as the last
    // debt written left them.
    TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
    AntesDeConfirmar(unidade, [estadoFinal = FEstado, transacao = *FConfirmacoes] {
        estadoFinal->Livros.GravarContadores(transacao);
    });
    unidade.AposConfirmar([confirmacoes = FConfirmacoes] { ++*confirmacoes; });
    unidade.Confirmar();
}

QString TInscricaoLivro::MotivoDividaMudou(const TDividaSemLivro &divida) const
{
    const std::optional<QVariantList> linha =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                    {QStringLiteral("D029"), QStringLiteral("D002"), QStringLiteral("D005"), QStringLiteral("D017")},
                    {{QStringLiteral("D000"), divida.Inscricao}});
    if (!linha)
        return QStringLiteral("A dívida %1 não existe mais.").arg(divida.Inscricao);
    const int situacao = linha->at(0).toInt();
    if (situacao >= 3 || (FParametros.SoEmAberto && situacao != 0))
        return QStringLiteral("A dívida %1 mudou de situação desde que foi listada.").arg(divida.Inscricao);
    if (linha->at(1).toInt() > 0 && linha->at(2).toInt() > 0 && linha->at(3).toInt() > 0)
        return QStringLiteral("A dívida %1 já está inscrita em livro.").arg(divida.Inscricao);
    return QString();
}

QString TInscricaoLivro::InscreverDivida(int indice, const TDividaSemLivro &divida)
{
    // An undone chunk runs its debts again from the state before its first;
    // the debts after it go on from there as before.
    if (indice < FEstadoAntes.size()) {
        if (indice != FUltimoIndice + 1)
            *FEstado = FEstadoAntes.at(indice);
    } else {
        FEstadoAntes.append(*FEstado);
    }
    FUltimoIndice = indice;
    // Changed only by a debt that was written.
    TEstadoExecucao estado = *FEstado;
    const int escolhido = FOpcoes.LivroPorAno.value(divida.AnoDiv, 0);
    const int livro = estado.Sucessor.value(escolhido, escolhido);
    // The debt was listed before the run: it must still be one without a
    // book. Where a slot would be read from the book or a new book opened,
    // it is locked and checked first, so that nothing is allocated for it;
    // a slot in memory is checked by the update's own condition.
    const int transacao = *FConfirmacoes;
    if (livro <= 0 || !estado.Livros.TemVaga(livro, transacao)) {
        const QString motivo = MotivoDividaMudou(divida);
        if (!motivo.isEmpty())
            return motivo;
    }
    if (livro <= 0) {
        FMotivoParada = QStringLiteral("Livro não Encontrado.");
        throw EAbortado(QStringLiteral("Inscrição em livro interrompida."));
    }
    // A debt that was told "Sim" before takes the next book without asking.
    const bool jaRespondida = FRespostas.contains(indice);
    int livroUsado = livro;
    int pagina = 0;
    int resposta = RespostaLivroCheio::SemPergunta;
    try {
        resposta = estado.Livros.Inscrever(livroUsado, pagina, livro, estado.Perguntar && !jaRespondida,
                                           FParametros.FolhaInicial, transacao);
    } catch (const ERecusa &erro) {
        // A book that is gone stops the run, as "Não" does.
        FMotivoParada = erro.Mensagem();
        throw EAbortado(QStringLiteral("Inscrição em livro interrompida."));
    }
    if (jaRespondida)
        resposta = FRespostas.value(indice);
    // "Não", or the question closed without an answer: nothing was
    // allocated, and the run stops with the debts done kept.
    if (resposta != RespostaLivroCheio::SemPergunta && resposta != RespostaLivroCheio::Sim
        && resposta != RespostaLivroCheio::SimParaTodos)
        throw EAbortado(QStringLiteral("Inscrição em livro interrompida."));
    if (resposta != RespostaLivroCheio::SemPergunta)
        FRespostas.insert(indice, resposta);
    if (resposta == RespostaLivroCheio::SimParaTodos)
        estado.Perguntar = false;

    TravarNumeros(estado);
    const bool mesmoGrupo = estado.TemAnterior && divida.Modulo == estado.ModuloAnterior
                         && divida.InscOrigem == estado.OrigemAnterior && divida.CodigoDevedor == estado.DevedorAnterior;
    int cda = divida.CDA;
    if (cda <= 0)
        cda = FParametros.AgruparCDA && mesmoGrupo && estado.CdaEmUso > 0 ? estado.CdaEmUso : ++estado.UltimaCDA;
    // A debt that has its number keeps it (the update keeps it too, should
    // it have got one since it was listed).
    const int inscricao = divida.NumeroInscricao > 0 ? divida.NumeroInscricao : ++estado.UltimaInscricao;

    TConsulta atualiza(AliasPadrao);
    atualiza.Preparar(QStringLiteral("update KOLT_LDIVIDA set D002 = :LIVRO, D005 = :PAGINA, "
                                     "D017 = case when coalesce(D017, 0) > 0 then D017 else :INSCRICAO end, "
                                     "D028 = :EXERCICIO, D056 = :CDA, D059 = :USUARIO, D060 = :COMPUTADOR, D066 = D011, "
                                     "D014 = :DATA where D000 = :D000 and ")
                      + (FParametros.SoEmAberto ? QStringLiteral("D029 = 0") : QStringLiteral("D029 < 3"))
                      + QStringLiteral(" and (coalesce(D005, 0) <= 0 or coalesce(D002, 0) <= 0 or coalesce(D017, 0) <= 0)"));
    atualiza.Vincular(QStringLiteral("LIVRO"), livroUsado);
    atualiza.Vincular(QStringLiteral("PAGINA"), pagina);
    atualiza.Vincular(QStringLiteral("INSCRICAO"), inscricao);
    atualiza.Vincular(QStringLiteral("EXERCICIO"), FOpcoes.Exercicio);
    atualiza.Vincular(QStringLiteral("CDA"), cda);
    atualiza.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    atualiza.Vincular(QStringLiteral("COMPUTADOR"), Info.NomeComputador.left(60));
    atualiza.Vincular(QStringLiteral("DATA"), QDateTime(FOpcoes.Data, QTime(0, 0)));
    atualiza.Vincular(QStringLiteral("D000"), divida.Inscricao);
    atualiza.Executar();
    if (atualiza.LinhasAfetadas() != 1) {
        // Changed since it was listed: nothing of this debt is kept.
        const QString motivo = MotivoDividaMudou(divida);
        return motivo.isEmpty()
                 ? QStringLiteral("A dívida %1 mudou de situação desde que foi listada.").arg(divida.Inscricao)
                 : motivo;
    }

    // Written: the run goes on from this debt.
    if (livroUsado != livro)
        estado.Sucessor.insert(escolhido, livroUsado);
    estado.TemAnterior = true;
    estado.ModuloAnterior = divida.Modulo;
    estado.OrigemAnterior = divida.InscOrigem;
    estado.DevedorAnterior = divida.CodigoDevedor;
    estado.CdaEmUso = cda;
    *FEstado = estado;
    return QString();
}

TResultadoInscricaoLivro TInscricaoLivro::Executar(const QList<TDividaSemLivro> &dividas, IControleProgresso *progresso)
{
    if (FEmExecucao)
        throw EKoltErro(QStringLiteral("Não é possível fechar, há inscrição de dívidas em livro em andamento."));
    FEmExecucao = true;
    FMotivoParada.clear();
    *FEstado = TEstadoExecucao();
    FEstadoAntes.clear();
    FUltimoIndice = -1;
    FRespostas.clear();
    TResultadoInscricaoLivro resultado;
    resultado.Total = dividas.size();
    resultado.Inicio = QDateTime::currentDateTime();
    try {
        TExecucaoLote lote(AliasPadrao, progresso);
        // The page allocation, the lock and the numbers let every failure
        // reach the debt, which is then undone whole.
        lote.ConfirmarACada(DividasPorConfirmacao);
        lote.JuntarUnidadesDosItens(true);
        const TResultadoLote fim = lote.Executar(
            dividas.size(), QStringLiteral("Inscrição em Livro"),
            [&](int i) { return QString::number(dividas.at(i).Inscricao); },
            [&](int i) {
                const QString motivo = InscreverDivida(i, dividas.at(i));
                if (!motivo.isEmpty())
                    lote.RecusarAntesDeEscrever(motivo);
            });
        resultado.Processados = fim.Concluidos + fim.Recusados;
        resultado.Interrompido = fim.Interrompido;
        resultado.Recusas = lote.Recusas();
    } catch (...) {
        FEmExecucao = false;
        throw;
    }
    FEmExecucao = false;
    resultado.MotivoParada = FMotivoParada;
    resultado.Fim = QDateTime::currentDateTime();
    return resultado;
}
