// Filters over the camera's depth textures. Passes 0 and 1 find edges in the depth-and-normals
// texture (four neighbours, or the two diagonals), passes 2 and 3 the same in the depth texture:
// the neighbours "_FactorA" / 512 away, normals weighed by "_FilterWeights".y and depth by .x, an
// edge where the difference reaches "_FactorB" / 10 drawn black, elsewhere the source moved to
// "_FillColor" by "_FactorC". Pass 4 moves the source to the fill colour by depth x "_FactorA".
Shader "Hidden/ImageEffects/DepthNormalsFilter" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_FilterWeights ("Weights", Vector) = (1, 1, 1, 1)
		_FactorA ("Factor A", Float) = 1
		_FactorB ("Factor B", Float) = 1
		_FactorC ("Factor C", Float) = 0
		_FillColor ("Fill colour", Color) = (1, 1, 1, 1)
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthNormalsTexture;
highp float diff (highp vec4 a, highp vec4 b) { return dot (abs (a.xy - b.xy), vec2 (_FilterWeights.y)) + abs (dot (a.zw - b.zw, vec2 (1.0, 1.0 / 255.0))) * _FilterWeights.x * 10.0; }
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp vec4 c = texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float e = diff (c, texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (o.x, 0.0))) + diff (c, texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - vec2 (o.x, 0.0)))
    + diff (c, texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (0.0, o.y))) + diff (c, texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - vec2 (0.0, o.y)));
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  gl_FragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthNormalsTexture;
highp float diff (highp vec4 a, highp vec4 b) { return dot (abs (a.xy - b.xy), vec2 (_FilterWeights.y)) + abs (dot (a.zw - b.zw, vec2 (1.0, 1.0 / 255.0))) * _FilterWeights.x * 10.0; }
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp vec4 c = texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float e = diff (c, texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (o.x, 0.0))) + diff (c, texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - vec2 (o.x, 0.0)))
    + diff (c, texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (0.0, o.y))) + diff (c, texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - vec2 (0.0, o.y)));
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  _glesFragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthNormalsTexture;
highp float diff (highp vec4 a, highp vec4 b) { return dot (abs (a.xy - b.xy), vec2 (_FilterWeights.y)) + abs (dot (a.zw - b.zw, vec2 (1.0, 1.0 / 255.0))) * _FilterWeights.x * 10.0; }
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float e = diff (texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + o), texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - o))
    + diff (texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (o.x, -o.y)), texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (-o.x, o.y)));
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  gl_FragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthNormalsTexture;
highp float diff (highp vec4 a, highp vec4 b) { return dot (abs (a.xy - b.xy), vec2 (_FilterWeights.y)) + abs (dot (a.zw - b.zw, vec2 (1.0, 1.0 / 255.0))) * _FilterWeights.x * 10.0; }
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float e = diff (texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + o), texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 - o))
    + diff (texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (o.x, -o.y)), texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0 + vec2 (-o.x, o.y)));
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  _glesFragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float c = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float e = (abs (c - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (o.x, 0.0)).r) + abs (c - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 - vec2 (o.x, 0.0)).r)
    + abs (c - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (0.0, o.y)).r) + abs (c - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 - vec2 (0.0, o.y)).r)) * _FilterWeights.x * 10.0;
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  gl_FragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float c = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float e = (abs (c - texture (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (o.x, 0.0)).r) + abs (c - texture (_CameraDepthTexture, xlv_TEXCOORD0 - vec2 (o.x, 0.0)).r)
    + abs (c - texture (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (0.0, o.y)).r) + abs (c - texture (_CameraDepthTexture, xlv_TEXCOORD0 - vec2 (0.0, o.y)).r)) * _FilterWeights.x * 10.0;
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  _glesFragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float e = (abs (texture2D (_CameraDepthTexture, xlv_TEXCOORD0 + o).r - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 - o).r)
    + abs (texture2D (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (o.x, -o.y)).r - texture2D (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (-o.x, o.y)).r)) * _FilterWeights.x * 10.0;
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  gl_FragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 o = vec2 (_FactorA / 512.0);
  highp float e = (abs (texture (_CameraDepthTexture, xlv_TEXCOORD0 + o).r - texture (_CameraDepthTexture, xlv_TEXCOORD0 - o).r)
    + abs (texture (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (o.x, -o.y)).r - texture (_CameraDepthTexture, xlv_TEXCOORD0 + vec2 (-o.x, o.y)).r)) * _FilterWeights.x * 10.0;
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float edge = step (_FactorB * 0.1, e);
  _glesFragColor = mix (mix (src, _FillColor, _FactorC), vec4 (0.0, 0.0, 0.0, src.a), edge);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  gl_FragColor = mix (src, _FillColor, clamp (d * _FactorA * _FilterWeights.z - _FactorC, 0.0, 1.0));
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _FilterWeights;
uniform highp float _FactorA;
uniform highp float _FactorB;
uniform highp float _FactorC;
uniform highp vec4 _FillColor;
uniform highp sampler2D _CameraDepthTexture;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  _glesFragColor = mix (src, _FillColor, clamp (d * _FactorA * _FilterWeights.z - _FactorC, 0.0, 1.0));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
