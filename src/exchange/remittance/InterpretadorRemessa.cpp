/*
 * Compiles a layout's steps once and then walks one section of them as a small program with jumps
 * and a return stack. The constructor turns the items into a flat vector in run order, and
 * positions in that vector serve as program counter, jump target and return address. Imprime_Banda
 * evaluates steps, stores temporaries in the shared parser and gathers the text of each line.
 * Finished lines, counters and the error log build up in the object across passes until Conteudo
 * encodes the file.
 */
#include "InterpretadorRemessa.h"

#include "Calculo.h"
#include "MotorRemessa.h"
#include "Win1252.h"

namespace {

// A jump's own failure, logged with the step that asked for it.
class interp_ErroDesvio : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A text value beginning with "::" is an instruction to the walk. Numbers and other values are
// ordinary results.
bool interp_Controle(const TValor &valor)
{
    return valor.EhTexto() && valor.ValorTexto().startsWith(QLatin1String("::"));
}

} // namespace

// A step ready to run. Rapido stays null for a label, which has no code, so Avaliar must test
// Label before using it. Tipo 1 marks the step whose value becomes the line's text.
struct TInterpretadorRemessa::TPasso
{
    QString Codigo;        // CODIGO_ITEM
    int Passo = 0;
    int Tipo = 0;
    QString Resulta;       // upper case
    bool Label = false;
    bool Temporaria = false;
    QByteArray Compilado;
    std::unique_ptr<TCodigoRapido> Rapido;
};

TInterpretadorRemessa::TInterpretadorRemessa(TMotorRemessa &motor, const QList<TItemRemessa> &passos)
    : FMotor(motor)
    , FLimite(LimiteLinhasExecutadas)
{
    TMathParser &parser = motor.Avaliador();
    FPassos.reserve(size_t(passos.size()));
    for (const TItemRemessa &item : passos) {
        TPasso p;
        p.Codigo = item.CodigoItem;
        p.Passo = item.Passo;
        p.Tipo = item.Tipo;
        p.Resulta = item.Resulta.trimmed().toUpper();
        p.Label = p.Resulta.startsWith(u':');
        p.Temporaria = p.Resulta.startsWith(QLatin1String("T_"));
        QString expressao = item.Expressao.trimmed().isEmpty() ? QStringLiteral("''") : item.Expressao;
        expressao = Troca_Sigla(expressao, motor.Sigla());
        expressao = Troca_Sigla(expressao, QStringLiteral("CA"));
        expressao = Troca_Sigla(expressao, QStringLiteral("CH"));
        // A label is a jump target and its expression is not compiled.
        if (!p.Label)
            p.Compilado = parser.Compile(expressao);
        FPassos.push_back(std::move(p));
    }
    // The fast form is built in a second loop, when every step is compiled and has its final place
    // in the vector.
    for (TPasso &p : FPassos)
        if (!p.Label)
            p.Rapido = std::make_unique<TCodigoRapido>(parser, p.Compilado);
}

// Defined here because TPasso is incomplete in the header, and destroying the vector needs the
// full type.
TInterpretadorRemessa::~TInterpretadorRemessa() = default;

// The bounds test lets the walk step past the last position, or start from -1, and simply end.
// Steps of a section must lie together in the vector, because the first step with another prefix
// ends the pass.
bool TInterpretadorRemessa::Pertence(int posicao, const QString &secao) const
{
    return posicao >= 0 && posicao < int(FPassos.size()) && FPassos[size_t(posicao)].Codigo.startsWith(secao);
}

int TInterpretadorRemessa::Localiza_Banda_Aux(const QString &secao) const
{
    for (int i = 0; i < int(FPassos.size()); ++i)
        if (FPassos[size_t(i)].Codigo.startsWith(secao))
            return i;
    return -1;
}

// Searches the whole layout, so a jump may leave its line or section. The match is exact against
// names stored in upper case; if a label occurs twice, the first in run order is used.
int TInterpretadorRemessa::Localiza_Label(const QString &label) const
{
    for (int i = 0; i < int(FPassos.size()); ++i)
        if (FPassos[size_t(i)].Resulta == label)
            return i;
    return -1;
}

TValor TInterpretadorRemessa::Avaliar(int posicao)
{
    TPasso &p = FPassos[size_t(posicao)];
    if (p.Label)
        return TValor();
    return p.Rapido->Avaliar();
}

// Empty and null values become an empty text, so a line made of one is treated as blank and not
// written.
QString TInterpretadorRemessa::TextoValor(const TValor &valor)
{
    if (valor.EhVazio() || valor.EhNulo())
        return QString();
    return valor.ParaTexto();
}

void TInterpretadorRemessa::Registrar(int posicaoErro, const QString &mensagem)
{
    // A position outside the vector is logged as step 0. This happens when RETURN follows a GOSUB
    // that was the layout's last step, since the position is then one past the end.
    const int passo = posicaoErro >= 0 && posicaoErro < int(FPassos.size()) ? FPassos[size_t(posicaoErro)].Passo : 0;
    FLogErro << QStringLiteral("Inscrição Cadastral: ") + FReferencial << QStringLiteral("Passo: %1").arg(passo)
             << QStringLiteral("Descrição do Erro: ") + mensagem << QString();
    ++FErros;
    FErroNoPasse = true;
}

// Here p holds the line and c the step being run. A line ends where the next step has another
// CODIGO_ITEM; p is then moved to c, so after a jump the walk continues with the line following
// the target. On an error the pass stops, but lines already written stay in FLinhas.
QString TInterpretadorRemessa::Imprime_Banda(const QString &secao, bool gravar)
{
    FErroNoPasse = false;
    QString retorno;
    int p = Localiza_Banda_Aux(secao);
    if (p < 0)
        return retorno;
    const int total = int(FPassos.size());
    TMathParser &parser = FMotor.Avaliador();
    // Declared outside the try so that the handler can name the step being run.
    int c = p;
    // Counts over the whole pass, not per line, so a loop running across several lines is caught
    // too. Labels are not counted.
    int executados = 0;
    try {
        while (Pertence(p, secao)) {
            QString linha;
            bool produzido = false;
            bool pendente = false;
            c = p;
            bool fimDeLinha = false;
            while (Pertence(c, secao)) {
                bool retomar = false;
                TValor v;
                if (!FPassos[size_t(c)].Label) {
                    if (++executados > FLimite)
                        throw ELimiteLinhasExecutadas(
                            QStringLiteral("Foram executados mais de %1 passos: desvio sem fim.").arg(FLimite));
                    v = Avaliar(c);
                    if (interp_Controle(v)) {
                        const QString palavra = v.ValorTexto().mid(2);
                        const QString maiuscula = palavra.toUpper();
                        if (maiuscula.startsWith(QLatin1String("GOTO="))) {
                            // For "::GOTO=FIM" the word is "GOTO=FIM"; dropping five characters
                            // leaves "FIM", and ":FIM" is looked up. GOSUB drops six.
                            const int destino = Localiza_Label(u':' + palavra.mid(5));
                            if (destino < 0)
                                throw interp_ErroDesvio(QStringLiteral("GOTO para local indefinido"));
                            c = destino;
                        } else if (maiuscula.startsWith(QLatin1String("GOSUB="))) {
                            const int destino = Localiza_Label(u':' + palavra.mid(6));
                            if (destino < 0)
                                throw interp_ErroDesvio(QStringLiteral("GOSUB para local indefinido"));
                            // The position of the GOSUB itself is kept; RETURN adds one to resume
                            // at the step after it.
                            FPilha.push_back(c);
                            c = destino;
                        } else if (maiuscula.startsWith(QLatin1String("RETURN"))) {
                            if (FPilha.empty())
                                throw interp_ErroDesvio(QStringLiteral("Estouro de pilha"));
                            c = FPilha.back() + 1;
                            FPilha.pop_back();
                            if (c >= total)
                                throw interp_ErroDesvio(QStringLiteral("Estouro de pilha"));
                            // The step after the GOSUB is evaluated at once, and its value is
                            // handled below as if the loop had reached it. If it answers a jump
                            // instead, retomar holds the position, so the next turn evaluates it
                            // again and obeys the jump.
                            v = Avaliar(c);
                            retomar = interp_Controle(v);
                        }
                    }
                }
                const TPasso &atual = FPassos[size_t(c)];
                if (atual.Temporaria && !retomar)
                    parser.SetVar(atual.Resulta, v);
                if (atual.Tipo == 1 && !retomar) {
                    linha = TextoValor(v);
                    produzido = true;
                    pendente = true;
                }
                // The last position is tested first, which keeps the look at c + 1 inside the
                // vector.
                if (c == total - 1 || FPassos[size_t(c + 1)].Codigo != atual.Codigo) {
                    if (!retomar) {
                        p = c;
                        fimDeLinha = true;
                        break;
                    }
                }
                // A step reached by RETURN that itself answered a jump
                // runs once more as an ordinary step.
                if (!retomar)
                    ++c;
                if (pendente && c < total) {
                    // Position c - 1 exists: c was either just advanced or came from RETURN, which
                    // yields at least 1.
                    const TPasso &anterior = FPassos[size_t(c - 1)];
                    const TPasso &seguinte = FPassos[size_t(c)];
                    if (anterior.Codigo.right(4) == seguinte.Codigo.right(4)
                        || anterior.Codigo.left(2) != seguinte.Codigo.left(2))
                        continue;
                }
                if (pendente) {
                    if (gravar) {
                        if (!linha.trimmed().isEmpty())
                            Escrever(linha);
                    } else {
                        retorno = linha;
                    }
                    pendente = false;
                }
            }
            if (!fimDeLinha)
                p = c;
            // A finished line is written whatever gravar says; a blank one leaves no trace in the
            // file or in the count.
            if (produzido && !linha.trimmed().isEmpty()) {
                Escrever(linha);
                if (secao == QLatin1String("DT"))
                    ++FDetalhesGravados;
            }
            p = p + 1;
        }
    } catch (const EKoltErro &erro) {
        Registrar(c, erro.Mensagem());
        return QString();
    }
    return retorno;
}

QByteArray TInterpretadorRemessa::Conteudo() const
{
    // If the engine's own output list was used it replaces the collected lines entirely; the two
    // are not merged. The cast is needed because Saida is not a const method.
    const QStringList &linhas = FMotor.SaidaUsada() ? const_cast<TMotorRemessa &>(FMotor).Saida() : FLinhas;
    QByteArray conteudo;
    for (const QString &linha : linhas) {
        conteudo += ParaWin1252(linha);
        conteudo += "\r\n";
    }
    return conteudo;
}
