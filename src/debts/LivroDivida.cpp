#include "LivroDivida.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "TravaNomeada.h"

#include <QVariant>

#include <optional>

namespace {

// A book as the slot routines read it, with its model.
struct livro_Livro
{
    int Referencial = 0;
    QVariant Ano;
    int UltimaPagina = 0;     // 0: not used yet
    int NumRegistros = 0;
    int RegistrosPorPagina = 0;
    int Paginas = 0;
    bool Fechado = false;     // STATUS 'F'
};

const QString livro_Titulo = QStringLiteral("Atenção!!!");

int livro_FolhaInicial()
{
    return TParametrosDividas::Ler().FolhaInicial;
}

// Reads the book under its lock; none when there is no such book. A book
// whose model is missing, or gives no record per page, is refused: every
// debt would otherwise open a new book.
std::optional<livro_Livro> livro_Ler(int referencial)
{
    TravarNome(AliasPadrao, NomeTravaLivro(referencial));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.ANO, L.STATUS, L.ULTIMA_PAGINA, L.NUM_REGISTROS, M.REFERENCIAL as MODELO, M.LINHAS_PAG,\n"
        "       M.LINHAS_REG,\n"
        "       M.PAGINAS\n"
        "from KOLT_LIVROS L\n"
        "left join KOLT_MODELO_LIVROS M on M.REFERENCIAL = L.MODLIVRO\n"
        "where L.REFERENCIAL = :LIVRO"));
    consulta.Vincular(QStringLiteral("LIVRO"), referencial);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    livro_Livro livro;
    livro.Referencial = referencial;
    livro.Ano = consulta.Valor(QStringLiteral("ANO"));
    livro.Fechado = consulta.Valor(QStringLiteral("STATUS")).toString().trimmed() == QLatin1String("F");
    livro.UltimaPagina = qMax(0, consulta.Valor(QStringLiteral("ULTIMA_PAGINA")).toInt());
    livro.NumRegistros = consulta.Valor(QStringLiteral("NUM_REGISTROS")).toInt();
    const int linhasPagina = consulta.Valor(QStringLiteral("LINHAS_PAG")).toInt();
    const int linhasRegistro = consulta.Valor(QStringLiteral("LINHAS_REG")).toInt();
    if (ValorNulo(consulta.Valor(QStringLiteral("MODELO"))) || linhasPagina <= 0 || linhasRegistro <= 0)
        throw ERecusa(livro_Titulo,
                      QStringLiteral("O livro %1 não tem um modelo válido (linhas por página e por registro).\n"
                                     "Escolha o modelo do livro antes de inscrever dívidas nele.")
                          .arg(referencial));
    livro.RegistrosPorPagina = linhasPagina / linhasRegistro;
    livro.Paginas = consulta.Valor(QStringLiteral("PAGINAS")).toInt();
    return livro;
}

bool livro_Cheio(const livro_Livro &livro)
{
    return livro.NumRegistros == livro.RegistrosPorPagina && livro.UltimaPagina >= livro.Paginas;
}

// The slot the next debt takes in a book that is not full: its page, and
// the book's counters moved on past it. False when the book is full.
bool livro_ProximaVaga(livro_Livro &livro, int primeiraPagina, int &pagina)
{
    if (livro.UltimaPagina <= 0) {
        livro.UltimaPagina = primeiraPagina;
        livro.NumRegistros = 1;
    } else if (livro.NumRegistros < livro.RegistrosPorPagina) {
        ++livro.NumRegistros;
    } else if (livro.NumRegistros > livro.RegistrosPorPagina) {
        // A page over its model's records takes no more counts.
    } else if (!livro_Cheio(livro)) {
        ++livro.UltimaPagina;
        livro.NumRegistros = 1;
    } else {
        return false;
    }
    pagina = livro.UltimaPagina;
    return true;
}

// The book opened in place of a full one: the first open book after it of
// the same year, model, description and composition (a full book is
// replaced by such a book, under the full one's lock). 0 when none.
int livro_Sucessor(int cheio)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select min(N.REFERENCIAL)\n"
        "from KOLT_LIVROS C\n"
        "join KOLT_LIVROS N on N.REFERENCIAL > C.REFERENCIAL and N.ANO = C.ANO and N.MODLIVRO = C.MODLIVRO\n"
        "  and coalesce(N.DESCRICAO, '') = coalesce(C.DESCRICAO, '')\n"
        "  and coalesce(N.COMPOSICAO, '') = coalesce(C.COMPOSICAO, '')\n"
        "where C.REFERENCIAL = :CHEIO and N.STATUS = 'A' and N.TIPO_LIVRO = 'D'"));
    consulta.Vincular(QStringLiteral("CHEIO"), cheio);
    const QVariant sucessor = consulta.ValorUnico();
    return InteiroOuZero(sucessor);
}

// The book as it stands once its lock is held. A station that waited on
// the lock of a full book may find it closed and replaced by the station
// that held it: the debt goes to the book that station opened (read under
// its own lock in turn), never to yet another new one.
std::optional<livro_Livro> livro_LerAtual(int referencial)
{
    std::optional<livro_Livro> livro = livro_Ler(referencial);
    while (livro && livro->Fechado && livro_Cheio(*livro)) {
        const int sucessor = livro_Sucessor(livro->Referencial);
        if (sucessor <= 0)
            break;
        std::optional<livro_Livro> seguinte = livro_Ler(sucessor);
        if (!seguinte)
            break;
        livro = std::move(seguinte);
    }
    return livro;
}

std::optional<livro_Livro> livro_LerExistente(int referencial)
{
    std::optional<livro_Livro> livro = livro_LerAtual(referencial);
    if (!livro)
        throw ERecusa(livro_Titulo, QStringLiteral("Livro não Encontrado."));
    return livro;
}

// The page in use and the records on it; Abrir marks the book open ("A").
void livro_GravarContadores(int referencial, int pagina, int registros, bool abrir)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(abrir ? QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = :PAGINA,\n"
                                             "  NUM_REGISTROS = :REGISTROS, STATUS = 'A'\n"
                                             "where REFERENCIAL = :LIVRO")
                            : QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = :PAGINA,\n"
                                             "  NUM_REGISTROS = :REGISTROS\n"
                                             "where REFERENCIAL = :LIVRO"));
    consulta.Vincular(QStringLiteral("PAGINA"), pagina);
    consulta.Vincular(QStringLiteral("REGISTROS"), registros);
    consulta.Vincular(QStringLiteral("LIVRO"), referencial);
    consulta.Executar();
}

int livro_ProximoNumero(const QVariant &ano)
{
    return ProximoNumeroLivroTravado(ano);
}

// Closes the full book and opens the next one of its year with its model,
// description, composition and uses, the first page taken by one record.
// Returns the new book's key.
int livro_AbrirProximo(const livro_Livro &cheio, int primeiraPagina)
{
    TConsulta fecha(AliasPadrao);
    fecha.Preparar(QStringLiteral("update KOLT_LIVROS set STATUS = 'F' where REFERENCIAL = :LIVRO"));
    fecha.Vincular(QStringLiteral("LIVRO"), cheio.Referencial);
    fecha.ExecutarUmaLinha();

    const int novo = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_LIVROS"),
                                               QStringLiteral("REFERENCIAL"), QString());
    const int numero = livro_ProximoNumero(cheio.Ano);

    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral(
        "insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, ULTIMA_PAGINA, NUM_REGISTROS,\n"
        "  DESCRICAO, TIPO_LIVRO, COMPOSICAO)\n"
        "select :NOVO, :NUMERO, ANO, 'A', MODLIVRO, :PAGINA, 1, DESCRICAO, 'D', COMPOSICAO\n"
        "from KOLT_LIVROS where REFERENCIAL = :CHEIO"));
    insere.Vincular(QStringLiteral("NOVO"), novo);
    insere.Vincular(QStringLiteral("NUMERO"), numero);
    insere.Vincular(QStringLiteral("PAGINA"), primeiraPagina);
    insere.Vincular(QStringLiteral("CHEIO"), cheio.Referencial);
    insere.ExecutarUmaLinha();

    TConsulta usos(AliasPadrao);
    usos.Preparar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO)\n"
                                 "select :NOVO, MODULO from KOLT_LIVROS_USO where ID_LIVRO = :CHEIO"));
    usos.Vincular(QStringLiteral("NOVO"), novo);
    usos.Vincular(QStringLiteral("CHEIO"), cheio.Referencial);
    usos.Executar();
    return novo;
}

} // namespace

QString NomeTravaLivro(int livro)
{
    return QStringLiteral("KOLT_LIVROS.%1").arg(livro);
}

QString NomeTravaAnoLivro(const QVariant &ano)
{
    return QStringLiteral("KOLT_LIVROS.LIVRO.%1").arg(ano.toString());
}

int ProximoNumeroLivroTravado(const QVariant &ano)
{
    TravarNome(AliasPadrao, NomeTravaAnoLivro(ano));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select max(LIVRO) from KOLT_LIVROS where ANO = :ANO"));
    consulta.Vincular(QStringLiteral("ANO"), ano);
    return consulta.ValorUnico().toInt() + 1;
}

int Inscrever_No_Livro(int &ReferencialLivro, int &ReferencialPagina, int Ref_Livro, bool Msg, int NumFolhaLivro)
{
    const int primeiraPagina = NumFolhaLivro > 0 ? NumFolhaLivro : livro_FolhaInicial();
    const std::optional<livro_Livro> lido = Msg ? livro_LerExistente(Ref_Livro) : livro_LerAtual(Ref_Livro);
    ReferencialLivro = Ref_Livro;
    if (!lido) {
        ReferencialPagina = primeiraPagina;
        return RespostaLivroCheio::SemPergunta;
    }
    const livro_Livro &livro = *lido;
    ReferencialLivro = livro.Referencial;

    livro_Livro depois = livro;
    if (livro_ProximaVaga(depois, primeiraPagina, ReferencialPagina)) {
        if (depois.UltimaPagina != livro.UltimaPagina || depois.NumRegistros != livro.NumRegistros)
            livro_GravarContadores(livro.Referencial, depois.UltimaPagina, depois.NumRegistros, true);
        return RespostaLivroCheio::SemPergunta;
    }

    int resposta = RespostaLivroCheio::SemPergunta;
    if (Msg) {
        resposta = Dialogos().MessageTimer(
            QStringLiteral("Livro cheio! Confirma a criação de um novo livro?\r"
                           "[Sim: Cria um livro para as dívidas seguintes]\r"
                           "[Não: Encerra o livro e a inscrição de novas dívidas]\r"
                           "[Sim para todos: Cria um livro quando necessário e não mostra essa confirmação "
                           "novamente]"),
            QStringLiteral("Criação de Livro"), IDialogos::TTipoMensagem::Confirmacao,
            IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnSimParaTodos, 0);
        if (resposta != RespostaLivroCheio::Sim && resposta != RespostaLivroCheio::SimParaTodos)
            return resposta;
    }
    ReferencialLivro = livro_AbrirProximo(livro, primeiraPagina);
    ReferencialPagina = primeiraPagina;
    return resposta;
}

void BuscaLivro(int &Ref_Livro, int &Pagina, int &Sequencia)
{
    const int primeiraPagina = livro_FolhaInicial();
    if (Ref_Livro == 0) {
        Pagina = primeiraPagina;
        Sequencia = 0;
        return;
    }
    const livro_Livro livro = *livro_LerExistente(Ref_Livro);
    Ref_Livro = livro.Referencial;
    Sequencia = livro.NumRegistros + 1;
    Pagina = livro.UltimaPagina > 0 ? livro.UltimaPagina : primeiraPagina;
    if (Sequencia > livro.RegistrosPorPagina) {
        Sequencia = 1;
        ++Pagina;
        if (Pagina > livro.Paginas) {
            Pagina = primeiraPagina;
            Ref_Livro = livro_AbrirProximo(livro, Pagina);
            return;
        }
    }
    livro_GravarContadores(Ref_Livro, Pagina, Sequencia, false);
}

bool TLivrosDoLote::TemVaga(int Ref_Livro, int transacao) const
{
    const auto lido = FLivros.constFind(Ref_Livro);
    if (lido == FLivros.constEnd() || lido->Transacao != transacao)
        return false;
    livro_Livro livro;
    livro.UltimaPagina = lido->UltimaPagina;
    livro.NumRegistros = lido->NumRegistros;
    livro.RegistrosPorPagina = lido->RegistrosPorPagina;
    livro.Paginas = lido->Paginas;
    return livro.UltimaPagina <= 0 || !livro_Cheio(livro);
}

int TLivrosDoLote::Inscrever(int &ReferencialLivro, int &ReferencialPagina, int Ref_Livro, bool Msg,
                             int NumFolhaLivro, int transacao)
{
    const auto lido = FLivros.find(Ref_Livro);
    if (lido != FLivros.end() && lido->Transacao == transacao) {
        // Read under its lock in this transaction: nobody else moved it on.
        livro_Livro livro;
        livro.UltimaPagina = lido->UltimaPagina;
        livro.NumRegistros = lido->NumRegistros;
        livro.RegistrosPorPagina = lido->RegistrosPorPagina;
        livro.Paginas = lido->Paginas;
        if (livro_ProximaVaga(livro, NumFolhaLivro > 0 ? NumFolhaLivro : livro_FolhaInicial(), ReferencialPagina)) {
            lido->Alterado = lido->Alterado || livro.UltimaPagina != lido->UltimaPagina
                          || livro.NumRegistros != lido->NumRegistros;
            lido->UltimaPagina = livro.UltimaPagina;
            lido->NumRegistros = livro.NumRegistros;
            ReferencialLivro = Ref_Livro;
            return RespostaLivroCheio::SemPergunta;
        }
    }
    // Read from the database (a full book goes on there: the question, the
    // next book), which must first hold what was handed out in memory: the
    // book asked may lead to one of them.
    for (auto livro = FLivros.begin(); livro != FLivros.end();) {
        if (livro->Transacao != transacao) {
            livro = FLivros.erase(livro);
            continue;
        }
        if (livro->Alterado)
            livro_GravarContadores(livro.key(), livro->UltimaPagina, livro->NumRegistros, true);
        livro->Alterado = false;
        ++livro;
    }
    FLivros.remove(Ref_Livro);
    const int primeiraPagina = NumFolhaLivro > 0 ? NumFolhaLivro : livro_FolhaInicial();
    if (const std::optional<livro_Livro> livro = livro_LerAtual(Ref_Livro)) {
        livro_Livro depois = *livro;
        if (livro_ProximaVaga(depois, primeiraPagina, ReferencialPagina)) {
            TLivroLido &novo = FLivros[livro->Referencial];
            novo.UltimaPagina = depois.UltimaPagina;
            novo.NumRegistros = depois.NumRegistros;
            novo.RegistrosPorPagina = depois.RegistrosPorPagina;
            novo.Paginas = depois.Paginas;
            novo.Transacao = transacao;
            novo.Alterado = depois.UltimaPagina != livro->UltimaPagina || depois.NumRegistros != livro->NumRegistros;
            ReferencialLivro = livro->Referencial;
            return RespostaLivroCheio::SemPergunta;
        }
    }
    // Full or unknown: the question, the next book, the refusal.
    const int resposta = Inscrever_No_Livro(ReferencialLivro, ReferencialPagina, Ref_Livro, Msg, NumFolhaLivro);
    if (resposta != RespostaLivroCheio::SemPergunta && resposta != RespostaLivroCheio::Sim
        && resposta != RespostaLivroCheio::SimParaTodos)
        return resposta;
    // The book the debt went to, its lock held: the next slots in memory.
    if (const std::optional<livro_Livro> livro = livro_Ler(ReferencialLivro)) {
        TLivroLido &novo = FLivros[ReferencialLivro];
        novo.UltimaPagina = livro->UltimaPagina;
        novo.NumRegistros = livro->NumRegistros;
        novo.RegistrosPorPagina = livro->RegistrosPorPagina;
        novo.Paginas = livro->Paginas;
        novo.Transacao = transacao;
        novo.Alterado = false;
    }
    return resposta;
}

void TLivrosDoLote::GravarContadores(int transacao) const
{
    for (auto lido = FLivros.constBegin(); lido != FLivros.constEnd(); ++lido)
        if (lido->Transacao == transacao && lido->Alterado)
            livro_GravarContadores(lido.key(), lido->UltimaPagina, lido->NumRegistros, true);
}
