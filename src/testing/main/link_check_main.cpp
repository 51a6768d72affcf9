// The program of a layer's link check: linking it with the layer's libraries alone reports every symbol
// the layer uses without linking what defines it.
int main() {
  return 0;
}
